#include "engine/input/input.h"

#include <algorithm>
#include <utility>

#include "engine/core/world.h"

namespace updraft {

Input& Input::Of(World& world) {
  return world.GetOrAddSystem<Input>();
}

void Input::EarlyFrame(World&) {
  released_.clear();
  for (Touch& t : touches_) t.began = false;
  for (bool& k : keysDown_) k = false;
  for (const RawEvent& e : queue_) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
    switch (e.kind) {
      case RawEvent::Kind::Down:
        if (it == touches_.end()) touches_.push_back({e.fingerId, e.position, true});
        else it->position = e.position;
        break;
      case RawEvent::Kind::Move:
        if (it != touches_.end()) it->position = e.position;
        break;
      case RawEvent::Kind::Up:
        if (it != touches_.end()) {
          released_.push_back(*it);
          touches_.erase(it);
        }
        break;
      case RawEvent::Kind::KeyDown:
        if (!keys_[static_cast<int>(e.key)]) keysDown_[static_cast<int>(e.key)] = true;
        keys_[static_cast<int>(e.key)] = true;
        break;
      case RawEvent::Kind::KeyUp:
        keys_[static_cast<int>(e.key)] = false;
        break;
      case RawEvent::Kind::ReleaseAll:
        for (const Touch& t : touches_) released_.push_back(t);
        touches_.clear();
        for (bool& k : keys_) k = false;
        break;
    }
  }
  queue_.clear();
  if (gamepadNamePending_) {
    gamepadNamePending_ = false;
    if (pendingGamepadName_ != gamepadName_) {
      gamepadName_ = pendingGamepadName_;
      ++gamepadChanges_;
    }
  }
}

float Input::GetAxisRaw(std::string_view axis) const {
  if (axis != "Horizontal") return 0;
  bool left = GetKey(Key::Left) || GetKey(Key::A) || GetKey(Key::GamepadLeft);
  bool right = GetKey(Key::Right) || GetKey(Key::D) || GetKey(Key::GamepadRight);
  return static_cast<float>(static_cast<int>(right) - static_cast<int>(left));
}

void Input::FingerDown(long long fingerId, Vector2 position) {
  queue_.push_back({RawEvent::Kind::Down, fingerId, position, Key::Count});
}
void Input::FingerMove(long long fingerId, Vector2 position) {
  queue_.push_back({RawEvent::Kind::Move, fingerId, position, Key::Count});
}
void Input::FingerUp(long long fingerId) { queue_.push_back({RawEvent::Kind::Up, fingerId, {0, 0}, Key::Count}); }
void Input::SetKey(Key key, bool down) {
  queue_.push_back({down ? RawEvent::Kind::KeyDown : RawEvent::Kind::KeyUp, 0, {0, 0}, key});
}
void Input::SetGamepadName(std::string name) {
  pendingGamepadName_ = std::move(name);
  gamepadNamePending_ = true;
}
void Input::ReleaseAll() { queue_.push_back({RawEvent::Kind::ReleaseAll, 0, {0, 0}, Key::Count}); }

}  // namespace updraft
