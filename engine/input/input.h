#pragma once
// Touches, keys, the raw horizontal axis. Backends (SDL events) and scripts
// (tests, bots, replays) feed raw events; the system applies them at the
// start of each frame, so every behaviour of a frame sees the same input.
//
// Screen positions are pixels with x from the left edge and y from the
// bottom edge of the drawable area (the same convention as the cameras).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"
#include "engine/math/types.h"

namespace updraft {

class World;

/// A finger on the screen. The mouse acts as finger kMouseFingerId.
struct Touch {
  long long fingerId = 0;
  Vector2 position{0, 0};
  /// True in the frame in which the finger went down.
  bool began = false;
};

/// Keyboard keys, and a game controller's controls as keys: the D-pad or the
/// left stick pushed left or right (GamepadLeft, GamepadRight), its A
/// (bottom face) button and its Start button. Any connected controller feeds
/// them (engine/input/backend/sdl_gamepads.h); the browser and headless runs
/// feed them only from scripts.
enum class Key { Left, Right, A, D, Escape, Space, F11, P, GamepadLeft, GamepadRight, GamepadA, GamepadStart, Count };

class Input : public System {
 public:
  // Room for ten fingers and a burst of events, so taking touches allocates nothing.
  Input() {
    queue_.reserve(64);
    touches_.reserve(10);
    released_.reserve(10);
  }
  static constexpr long long kMouseFingerId = -1;

  /// The world's input system, made on first use.
  static Input& Of(World& world);

  int order() const override { return -100; }
  void EarlyFrame(World& world) override;

  /// Fingers down this frame, in order of arrival; a lifted finger has left the list.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  /// Fingers lifted since the previous frame, with their last positions.
  const std::vector<Touch>& released() const { return released_; }

  /// The raw axis: "Horizontal" is -1, 0 or +1 from the arrow keys, A/D and
  /// a controller's GamepadLeft/Right (both directions held: 0). Unknown axes read 0.
  float GetAxisRaw(std::string_view axis) const;
  bool GetKey(Key key) const { return keys_[static_cast<int>(key)]; }
  /// True in the frame in which `key` went down.
  bool GetKeyDown(Key key) const { return keysDown_[static_cast<int>(key)]; }

  // ---- Feeding: raw events, applied at the start of the next frame ----------
  void FingerDown(long long fingerId, Vector2 position);
  void FingerMove(long long fingerId, Vector2 position);
  void FingerUp(long long fingerId);
  void SetKey(Key key, bool down);
  /// Lifts every finger and releases every key (focus loss).
  void ReleaseAll();
  /// The game controller the player has, by its name; empty: none connected.
  /// Applied with the next sample, like the other feeds.
  void SetGamepadName(std::string name);

  /// The name of the connected game controller (the first connected of
  /// several), or empty when none is.
  const std::string& gamepadName() const { return gamepadName_; }
  /// Counts the changes of gamepadName(), so a display can redraw only then.
  int gamepadChanges() const { return gamepadChanges_; }

  /// A fed event waiting for the next sample.
  struct RawEvent {
    enum class Kind { Down, Move, Up, KeyDown, KeyUp, ReleaseAll } kind;
    long long fingerId;
    Vector2 position;
    Key key;
  };
  /// The events fed since the last sample, oldest first; the next EarlyFrame
  /// applies and clears them (recorders read them just before).
  const std::vector<RawEvent>& pending() const { return queue_; }

 private:
  std::vector<RawEvent> queue_;
  std::vector<Touch> touches_;
  std::vector<Touch> released_;
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool keysDown_[static_cast<int>(Key::Count)] = {};
  std::string gamepadName_;
  std::string pendingGamepadName_;
  bool gamepadNamePending_ = false;
  int gamepadChanges_ = 0;
};

}  // namespace updraft
