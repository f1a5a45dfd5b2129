#pragma once
// The bot's hands: one finger on the touch screen, as a player's. It presses
// a button where the button is on the screen, and steers by holding the
// finger on one half of the screen.
#include "engine/input/input.h"

namespace updraft {

class GameObject;
class World;

class BotHands {
 public:
  /// A button press lasts two frames: down, then up over the same place.
  /// True while one is under way (this frame's part of it is done).
  bool Pressing(Input& input);
  /// Touches `object`'s button at its place on the screen when a touch there
  /// would reach it (nothing covers it, it is interactable). True when pressed.
  bool PressButton(World& world, Input& input, GameObject* object);
  /// Holds the finger on the right half (`dir` > 0) or the left (< 0) of the
  /// screen; 0 lifts it.
  void Steer(World& world, Input& input, int dir);
  /// Lifts the finger if it is down.
  void Lift(Input& input);

 private:
  static constexpr long long kFinger = 7;
  bool down_ = false;
  int pressFrames_ = 0;
};

}  // namespace updraft
