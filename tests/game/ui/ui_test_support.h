#pragma once
// Helpers for the menu tests: frames at 60 per second and taps on a UI
// object's screen rectangle, the way a finger would press it.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

namespace updraft::testing_ui {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Runs frames until `seconds` of real time have passed (rounded to frames).
inline void RunSeconds(World& world, float seconds) {
  world.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), kFrame);
}

/// Presses and releases a finger at the centre of `object`'s screen rect:
/// down in one frame, up in the next (the click lands in that second frame).
inline void Tap(World& world, GameObject& object, long long finger = 1) {
  auto* rect = object.GetComponent<RectTransform>();
  ASSERT_NE(rect, nullptr) << object.name() << " has no RectTransform";
  Rect r = rect->GetScreenRect();
  Input& input = Input::Of(world);
  input.FingerDown(finger, {r.x + r.width / 2, r.y + r.height / 2});
  world.Frame(kFrame);
  input.FingerUp(finger);
  world.Frame(kFrame);
}

inline float ScaleX(GameObject& object) { return object.transform().localScale().x; }

}  // namespace updraft::testing_ui
