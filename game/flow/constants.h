#pragma once
// Strings that tie code to scene content: pool keys, tags and UI names.
// Every comparison with them is exact and case-sensitive.
#include <string>

namespace updraft {

/// Static named texts, reached as Constants::NAME. No instances.
class Constants {
 public:
  Constants() = delete;

  /// Same text as the pool key of the normal platform.
  static inline const std::string PLATFORM_NORMAL = "NormalPlatform";
  static inline const std::string PLATFORM_BREAKABLE = "BreakablePlatform";
  /// Same text as the tag of the wings power-up and the name of its sound.
  static inline const std::string POWERUP_WINGS = "Wings";
  static inline const std::string POWERUP_JUMP_BOOST = "JumpBoost";
  static inline const std::string LEVEL1_BASIC = "";
  static inline const std::string UI_CURRENT_SCORE = "CurrentScore";
  static inline const std::string UI_CANVAS_GAME_OVER = "GameOver";
  /// Tag of the main-menu canvas; the run manager looks it up at set-up.
  static inline const std::string UI_CANVAS_MAIN_MENU = "MainMenu";
  static inline const std::string UI_HIGH_SCORE = "HighScore";
  /// The character's tag.
  static inline const std::string TAG_PLAYER = "Player";
  /// The character's physics layer: the one layer bullets meet.
  static constexpr int LAYER_PLAYER = 8;
};

}  // namespace updraft
