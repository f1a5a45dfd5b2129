#pragma once
// The two screen heights at which the camera holds the character: one while
// it flies, one otherwise. Owned by PlayerAltJumpCtrl; the values are handed
// to the camera axis lock, which gives them their meaning.

namespace updraft {

struct CameraYPosClass {
  /// Target screen height of the character during a flight (fraction of the screen height).
  float flyPos = 0.9f;
  /// Target screen height outside a flight.
  float defaultPos = 0.6f;
};

}  // namespace updraft
