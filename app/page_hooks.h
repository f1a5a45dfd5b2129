#pragma once
// What the browser page sees of the game, for its own use (the screen wake
// lock during a run) and for its end-to-end tests: the character's position,
// the scores and whether a run is going or paused. Written to the page's
// Module object once per frame; elsewhere only read (tests).
#include <cstdint>
#include <functional>

#include "engine/core/handle.h"

namespace updraft {

class World;
class UIMenuCtrl;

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
};

class PageHooks {
 public:
  explicit PageHooks(World& world) : world_(world) {}
  /// The state after the current frame. Looks for the in-game menu only in
  /// the first frames of each scene, never on every frame.
  PageState Read();
  /// In the browser: Module.updraftPlayerX, updraftPlayerY (NaN without a
  /// character), updraftScore, updraftHighScore, updraftPaused, and a call of
  /// Module.updraftRunChanged(running) when `running` flips. Elsewhere: Read only.
  void Publish();

 private:
  World& world_;
  int sceneId_ = -1;
  int lookups_ = 0;
  Ref<UIMenuCtrl> menu_;
  int publishedRunning_ = -1;
};

/// Texels of the art across the view (the rink sprite's width: the camera
/// fits the view to it); 0 when the camera content cannot be read.
int GameArtPixelsWide();

}  // namespace updraft
