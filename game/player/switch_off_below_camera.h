#pragma once
// The pooled level objects that leave the view downwards (platforms, wings)
// switch themselves off once they lie far enough below the camera that the
// character can never fall back to them.
namespace updraft {

class GameObject;

/// How far below the main camera's centre (or farther) an object switches off, world units.
inline constexpr float kSwitchOffBelowCamera = 80;

/// Deactivates `object` when it lies kSwitchOffBelowCamera or more below the
/// main camera's centre; nothing without a main camera. Once per frame.
void SwitchOffBelowCamera(GameObject& object);

}  // namespace updraft
