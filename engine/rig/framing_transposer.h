#pragma once
// Settings of the framing body: the body stage moves the virtual camera so
// that its follow target sits at (m_ScreenX, m_ScreenY) on the screen, kept
// there loosely by a dead zone and smoothly by damping. Orthographic cameras
// only (the game's one kind). All fractions are of the screen's width or
// height; screen y counts from the TOP edge (0.9 keeps the target low on the
// screen, 0.5 centred).
namespace updraft {

struct FramingTransposer {
  /// Target's horizontal screen position, 0 (left edge) to 1 (right edge).
  float m_ScreenX = 0.5f;
  /// Target's vertical screen position, 0 (top edge) to 1 (bottom edge).
  float m_ScreenY = 0.5f;
  /// Seconds to close 99 % of a horizontal gap; 0: at once.
  float m_XDamping = 1.0f;
  /// Seconds to close 99 % of a vertical gap; 0: at once.
  float m_YDamping = 1.0f;
  /// Width of the zone around the screen position in which the target may
  /// move without the camera following, fraction of the screen width.
  float m_DeadZoneWidth = 0.0f;
  /// Height of that zone, centred on m_ScreenY, fraction of the screen height.
  float m_DeadZoneHeight = 0.0f;
  /// Extra dead zone above the centred one (towards the top edge). 0 makes
  /// a rising target be followed at once.
  float m_DeadZoneTop = 0.0f;
  /// Extra dead zone below the centred one (towards the bottom edge). A
  /// value of 1 or more never follows the target down, so a falling target
  /// leaves the view.
  float m_DeadZoneBottom = 0.0f;
};

}  // namespace updraft
