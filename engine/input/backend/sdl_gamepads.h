#pragma once
// Game controllers through SDL's game controller API, fed to Input as keys
// (engine/input/input.h): the D-pad and the left stick steer as
// GamepadLeft/GamepadRight, A and Start are GamepadA and GamepadStart.
// Controllers may come and go while the game runs; every connected one
// steers, and Input::gamepadName() names the first connected. Desktop only:
// the browser build has no controller support.
#include <SDL.h>

#include <vector>

namespace updraft {

class Input;

class SdlGamepads {
 public:
  /// Starts SDL's game controller subsystem. Controllers already plugged in
  /// arrive as SDL_CONTROLLERDEVICEADDED events, like later ones. When SDL
  /// refuses (logged as a warning) the game plays on without controllers.
  explicit SdlGamepads(Input& input);
  /// Closes the controllers and stops the subsystem.
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  /// Feeds `event` to Input when it is a controller's (added, removed, a
  /// button, an axis) and returns true; returns false for any other event.
  bool HandleEvent(const SDL_Event& event);
  /// Lets go of every control (focus loss: Input released its keys); a stick
  /// still held counts again once it moves.
  void ReleaseAll();

  /// Stick travel, as a fraction of full, past which the stick steers; it
  /// lets go below kStickRelease, so a stick resting near the edge does not flicker.
  static constexpr float kStickPress = 0.5f;
  static constexpr float kStickRelease = 0.35f;

 private:
  enum Control { kLeft, kRight, kA, kStart, kControls };
  struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;
    bool dpadLeft = false, dpadRight = false, stickLeft = false, stickRight = false, a = false, start = false;
  };
  void Add(int deviceIndex);
  void Remove(SDL_JoystickID id);
  Pad* Find(SDL_JoystickID id);
  /// Tells Input every control whose state across the pads changed.
  void Publish();
  void PublishName();

  Input& input_;
  bool started_ = false;
  std::vector<Pad> pads_;
  bool held_[kControls] = {};
};

}  // namespace updraft
