#include "engine/input/backend/sdl_gamepads.h"

// Controllers are for the desktop; the browser build leaves them out.
#ifndef __EMSCRIPTEN__

#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {

constexpr Key kControlKeys[] = {Key::GamepadLeft, Key::GamepadRight, Key::GamepadA, Key::GamepadStart};

// A name the pixel font can show: upper case, printable ASCII only.
std::string DisplayableGamepadName(const char* name) {
  std::string out;
  for (const char* c = name ? name : ""; *c; ++c) {
    const unsigned char ch = static_cast<unsigned char>(*c);
    if (ch >= 32 && ch < 127) out += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out.empty() ? std::string("CONTROLLER") : out;
}

}  // namespace FILE_LOCAL
}  // namespace

SdlGamepads::SdlGamepads(Input& input) : input_(input) {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) Log::Warning(std::string("No game controllers: ") + SDL_GetError());
}

SdlGamepads::~SdlGamepads() {
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlGamepads::Pad* SdlGamepads::Find(SDL_JoystickID id) {
  for (Pad& pad : pads_)
    if (pad.id == id) return &pad;
  return nullptr;
}

void SdlGamepads::Add(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning(std::string("Cannot open a game controller: ") + SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // SDL may announce a controller twice (present at start and found again).
  if (Find(id)) {
    SDL_GameControllerClose(controller);
    return;
  }
  Pad pad;
  pad.id = id;
  pad.controller = controller;
  pads_.push_back(pad);
  PublishName();
}

void SdlGamepads::Remove(SDL_JoystickID id) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (it->id != id) continue;
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    Publish();
    PublishName();
    return;
  }
}

void SdlGamepads::PublishName() {
  input_.SetGamepadName(pads_.empty() ? std::string() : FILE_LOCAL::DisplayableGamepadName(SDL_GameControllerName(pads_.front().controller)));
}

void SdlGamepads::Publish() {
  bool now[kControls] = {};
  for (const Pad& pad : pads_) {
    now[kLeft] = now[kLeft] || pad.dpadLeft || pad.stickLeft;
    now[kRight] = now[kRight] || pad.dpadRight || pad.stickRight;
    now[kA] = now[kA] || pad.a;
    now[kStart] = now[kStart] || pad.start;
  }
  for (int c = 0; c < kControls; ++c) {
    if (now[c] == held_[c]) continue;
    held_[c] = now[c];
    input_.SetKey(FILE_LOCAL::kControlKeys[c], now[c]);
  }
}

void SdlGamepads::ReleaseAll() {
  for (Pad& pad : pads_) {
    const SDL_JoystickID id = pad.id;
    SDL_GameController* controller = pad.controller;
    pad = Pad{};
    pad.id = id;
    pad.controller = controller;
  }
  for (bool& h : held_) h = false;
}

bool SdlGamepads::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Add(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Remove(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = Find(event.cbutton.which);
      if (!pad) return true;
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: pad->dpadLeft = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: pad->dpadRight = down; break;
        case SDL_CONTROLLER_BUTTON_A: pad->a = down; break;
        case SDL_CONTROLLER_BUTTON_START: pad->start = down; break;
        default: return true;
      }
      Publish();
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = Find(event.caxis.which);
      if (!pad || event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return true;
      const float x = static_cast<float>(event.caxis.value) / 32767.0f;
      pad->stickLeft = pad->stickLeft ? x < -kStickRelease : x < -kStickPress;
      pad->stickRight = pad->stickRight ? x > kStickRelease : x > kStickPress;
      Publish();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace updraft

#endif  // __EMSCRIPTEN__
