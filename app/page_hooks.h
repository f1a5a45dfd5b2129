#pragma once
// What the browser page sees of the game, for its own use (the screen wake
// lock during a run) and for its end-to-end tests: the character's position,
// the scores and whether a run is going or paused. Written to the page's
// Module object once per frame; elsewhere only read (tests).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/handle.h"

namespace updraft {

class World;
class UIMenuCtrl;
class ReplayRecorder;

/// The game as the page sees it after a frame.
struct PageState {
  /// A character is in play.
  bool hasPlayer = false;
  /// Its world position, x and y; 0 without one.
  float playerX = 0, playerY = 0;
  std::int32_t score = 0;
  std::int32_t highScore = 0;
  /// The in-game menu has paused the run.
  bool paused = false;
  /// A character is in play and the game is not paused: the screen should stay on.
  bool running = false;
  /// The game-over page is up (its canvas shows "ShowGameOver").
  bool gameOver = false;
};

/// The page's media query (prefers-reduced-motion: reduce); false outside a browser.
bool PagePrefersReducedMotion();

class PageHooks {
 public:
  explicit PageHooks(World& world) : world_(world) {}
  World& world() const { return world_; }
  /// The state after the current frame. Looks for the in-game menu only in
  /// the first frames of each scene, never on every frame.
  PageState Read();
  /// In the browser: Module.updraftPlayerX, updraftPlayerY (NaN without a
  /// character), updraftScore, updraftHighScore, updraftPaused, updraftLevel
  /// (the level kind's name, "" outside a run), and a call of
  /// Module.updraftRunChanged(running) when `running` flips; the page's tests
  /// call Module._updraft_page_steer_target(). Elsewhere: Read only.
  /// Also Module.updraftGameOver, and a call of
  /// Module.updraftGameOverChanged(over) when it flips.
  void Publish();
  /// The page's recording of the session, which Module.updraftRecording()
  /// hands over (app/replay.h's format; the game-over page's download).
  void KeepRecording(const ReplayRecorder* recorder) { recorder_ = recorder; }
  /// The recording so far, as a replay file's bytes, with the content hash
  /// of the game's files (worked out at the first call); empty without one.
  std::string RecordingBytes() const;
  /// Where a player climbing by hand would steer: the x of the lowest
  /// launching platform above the character's feet that the rise still
  /// clears, else of the highest one below them (where it lands next). NaN
  /// without a character or such a platform. Walks the scene's objects: for
  /// tests, not for every frame.
  float SteerTarget() const;

 private:
  World& world_;
  int sceneId_ = -1;
  int lookups_ = 0;
  Ref<UIMenuCtrl> menu_;
  int publishedRunning_ = -1;
  int publishedLevel_ = -2;
  int publishedGameOver_ = -1;
  const ReplayRecorder* recorder_ = nullptr;
  mutable std::optional<std::uint64_t> contentHash_;
};

/// Texels of the art across the view (the rink sprite's width: the camera
/// fits the view to it); 0 when the camera content cannot be read.
int GameArtPixelsWide();

}  // namespace updraft
