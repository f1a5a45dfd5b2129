#pragma once
// Device services: the data directory, outside addresses, frame pacing settings.
#include <functional>
#include <string>
#include <vector>

namespace updraft {

class Device {
 public:
  /// `dataDirectory` empty: the per-user default ($XDG_DATA_HOME/updraft or ~/.local/share/updraft).
  explicit Device(std::string dataDirectory = {});

  /// The per-application directory for saves and preferences; it exists.
  const std::string& dataDirectory() const { return dataDirectory_; }

  /// Opens `url` in the system's browser. Every address is also recorded, so
  /// headless runs and tests can see what would have opened.
  void OpenURL(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  /// The platform installs the real opener; without one addresses are only recorded.
  void SetUrlOpener(std::function<void(const std::string&)> opener) { urlOpener_ = std::move(opener); }

  /// How a shared text left the game.
  enum class ShareResult { Copied, Shared, Failed };
  /// Hands `text` to the platform: the clipboard on a desktop; a browser's
  /// share sheet where it has one, else its clipboard. Every text is also
  /// recorded; without a platform sharer (headless) it is only recorded,
  /// and counts as copied.
  ShareResult ShareText(const std::string& text);
  const std::vector<std::string>& sharedTexts() const { return sharedTexts_; }
  /// The platform installs the real sharer.
  void SetTextSharer(std::function<ShareResult(const std::string&)> sharer) { textSharer_ = std::move(sharer); }

  /// The platform asks for less motion (a browser's prefers-reduced-motion).
  /// Set by the platform before the first scene; false where it cannot tell.
  bool prefersReducedMotion = false;

  /// A vibration of `milliseconds` (a phone's motor, a controller's rumble)
  /// where the platform has one. Each is also counted; without a platform
  /// vibrator (headless) it is only counted. Allocates nothing.
  void Vibrate(int milliseconds);
  int vibrations() const { return vibrations_; }
  /// The platform installs the real vibrator.
  void SetVibrator(std::function<void(int)> vibrator) { vibrator_ = std::move(vibrator); }

  /// Frames per second the loop aims at; -1 = as fast as vertical sync allows.
  int targetFrameRate = -1;
  /// 0 = vertical sync off, 1 = on (the frame loop waits for the display).
  int vSyncCount = 1;

  /// The per-user default data directory for this application.
  static std::string DefaultDataDirectory();

 private:
  std::string dataDirectory_;
  std::vector<std::string> openedUrls_;
  std::function<void(const std::string&)> urlOpener_;
  std::vector<std::string> sharedTexts_;
  std::function<ShareResult(const std::string&)> textSharer_;
  std::function<void(int)> vibrator_;
  int vibrations_ = 0;
};

}  // namespace updraft
