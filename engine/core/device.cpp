#include "engine/core/device.h"

#include <cstdlib>

#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace updraft {

std::string Device::DefaultDataDirectory() {
  // A variable that is set but empty counts as unset; with neither usable, the path is relative to
  // the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/updraft";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/updraft";
  return "updraft-data";
}

Device::Device(std::string dataDirectory)
    : dataDirectory_(dataDirectory.empty() ? DefaultDataDirectory() : std::move(dataDirectory)) {
  std::string error;
  if (!EnsureDirectory(dataDirectory_, &error)) Log::Error(error);
}

void Device::OpenURL(const std::string& url) {
  openedUrls_.push_back(url);
  if (urlOpener_) urlOpener_(url);
}

Device::ShareResult Device::ShareText(const std::string& text) {
  sharedTexts_.push_back(text);
  return textSharer_ ? textSharer_(text) : ShareResult::Copied;
}

void Device::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  ++vibrations_;
  if (vibrator_) vibrator_(milliseconds);
}

}  // namespace updraft
