#pragma once
// Names of the sound table's entries, as played through AudioManagerCtrl::Play.

namespace updraft {

/// Compile-time sound names, reached as AudioConstants::NAME. No instances.
class AudioConstants {
 public:
  AudioConstants() = delete;

  /// A normal platform when the character bounces on it.
  static constexpr const char* PLATFORM_JUMP = "PlatformJump";
  /// A breakable platform when the character lands on it.
  static constexpr const char* BREAKABLE_PLATFORM_JUMP = "BreakablePlatformJump";
  /// In the table, but nothing plays it.
  static constexpr const char* NEW_POINT_SCORED = "PointScored";
  /// The character on touching an "Enemy" or a "SpriteDestroyer".
  static constexpr const char* GAME_OVER = "GameOver";
  /// The immunity power-up when it gives immunity.
  static constexpr const char* IMUNITY_JUMP_ACQUIRED = "ImunityJump";
  /// The same power-up object when it gives a boost jump instead.
  static constexpr const char* BOOST_JUMP_ACQUIRED = "BoostJump";
  /// The wings power-up when the character takes it.
  static constexpr const char* WINGS_ACQUIRED = "Wings";
};

}  // namespace updraft
