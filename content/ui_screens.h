#pragma once
// The screens of content/ui.json as the C++ knows them: each element's name
// and what it must give, the palette's names, and the drawing order of every
// canvas. This is the one place the code writes them: the load checks ui.json
// against these lists (ui_content.cpp) and the builders look elements up by
// these constants, so adding an element is a line here, its entry in
// ui.json, and its use in the screen's builder.
#include <span>

namespace updraft {

/// What an element must give besides its rect.
enum UiNeed : unsigned { kUiRect = 0, kUiText = 1, kUiColour = 2, kUiStep = 4, kUiGap = 8, kUiStretch = 16 };
/// A label: its text size and colour.
inline constexpr unsigned kUiLabel = kUiText | kUiColour;

/// One element of a screen: its name in ui.json and its needs (UiNeed bits).
struct UiElement {
  const char* name;
  unsigned needs;
};

/// One screen: its name in ui.json and its elements.
struct UiScreen {
  const char* name;
  std::span<const UiElement> elements;
};

namespace ui_sky {
inline constexpr UiElement kIslands{"Islands", kUiColour};
inline constexpr UiElement kClouds{"Clouds", kUiColour};
inline constexpr UiElement kElements[] = {kIslands, kClouds};
}  // namespace ui_sky
inline constexpr UiScreen kSkyScreen{"sky", ui_sky::kElements};

namespace ui_loading {
inline constexpr UiElement kLogo{"Logo", kUiRect};
inline constexpr UiElement kCharacter{"Character", kUiRect};
inline constexpr UiElement kShadow{"Shadow", kUiColour};
inline constexpr UiElement kLabel{"Label", kUiLabel};
inline constexpr UiElement kElements[] = {kLogo, kCharacter, kShadow, kLabel};
}  // namespace ui_loading
inline constexpr UiScreen kLoadingScreen{"loading", ui_loading::kElements};

namespace ui_main_menu {
inline constexpr UiElement kLogo{"Logo", kUiRect};
inline constexpr UiElement kBestCaption{"Best Caption", kUiLabel};
inline constexpr UiElement kHighScore{"HighScore", kUiLabel};
inline constexpr UiElement kSaveNotice{"Save Notice", kUiLabel};
inline constexpr UiElement kPlayButton{"Play Button", kUiColour};
inline constexpr UiElement kPlayLabel{"Play Label", kUiLabel};
inline constexpr UiElement kLinksCaption{"Links Caption", kUiLabel};
inline constexpr UiElement kPhotoButton{"Photo Button", kUiColour};
inline constexpr UiElement kVideoButton{"Video Button", kUiColour};
inline constexpr UiElement kSupportButton{"Support Button", kUiColour};
inline constexpr UiElement kElements[] = {kLogo,        kBestCaption,  kHighScore,   kSaveNotice,  kPlayButton,
                                          kPlayLabel,   kLinksCaption, kPhotoButton, kVideoButton, kSupportButton};
}  // namespace ui_main_menu
inline constexpr UiScreen kMainMenuScreen{"mainMenu", ui_main_menu::kElements};

namespace ui_in_game {
inline constexpr UiElement kScoreBand{"Score Band", kUiColour | kUiStretch};
inline constexpr UiElement kBandEdge{"Band Edge", kUiColour | kUiStretch};
inline constexpr UiElement kPauseButton{"Pause Button", kUiColour};
inline constexpr UiElement kResumeButton{"Resume Button", kUiColour};
inline constexpr UiElement kSoundOnButton{"Sound On Button", kUiColour};
inline constexpr UiElement kSoundOffButton{"Sound Off Button", kUiColour};
inline constexpr UiElement kCurrentScore{"CurrentScore", kUiLabel};
inline constexpr UiElement kElements[] = {kScoreBand,     kBandEdge,        kPauseButton, kResumeButton,
                                          kSoundOnButton, kSoundOffButton, kCurrentScore};
}  // namespace ui_in_game
inline constexpr UiScreen kInGameScreen{"inGame", ui_in_game::kElements};

namespace ui_game_over {
inline constexpr UiElement kPanel{"Panel", kUiRect};
inline constexpr UiElement kTitle{"Title", kUiLabel};
inline constexpr UiElement kScoreCaption{"Score Caption", kUiLabel};
inline constexpr UiElement kRunScore{"Run Score", kUiLabel};
inline constexpr UiElement kBestCaption{"Best Caption", kUiLabel};
inline constexpr UiElement kHighScore{"HighScore", kUiLabel};
inline constexpr UiElement kNewBest{"New Best", kUiColour};
inline constexpr UiElement kNewBestLabel{"New Best Label", kUiLabel};
inline constexpr UiElement kContinueButton{"Continue Button", kUiColour};
inline constexpr UiElement kContinueIcon{"Continue Icon", kUiColour};
inline constexpr UiElement kContinueLabel{"Continue Label", kUiLabel};
inline constexpr UiElement kHomeButton{"Home Button", kUiColour};
inline constexpr UiElement kPlayAgainButton{"Play Again Button", kUiColour};
inline constexpr UiElement kCauseIcon{"Cause Icon", kUiRect};
inline constexpr UiElement kCauseLabel{"Cause Label", kUiLabel};
inline constexpr UiElement kElements[] = {kPanel,          kTitle,        kScoreCaption,  kRunScore,   kBestCaption,
                                          kHighScore,      kNewBest,      kNewBestLabel,  kContinueButton,
                                          kContinueIcon,   kContinueLabel, kHomeButton,   kPlayAgainButton,
                                          kCauseIcon,      kCauseLabel};
}  // namespace ui_game_over
inline constexpr UiScreen kGameOverScreen{"gameOver", ui_game_over::kElements};

namespace ui_info {
inline constexpr UiElement kPanel{"Panel", kUiRect};
inline constexpr UiElement kTitle{"Title", kUiLabel};
inline constexpr UiElement kLines{"Lines", kUiLabel | kUiStep | kUiGap};
inline constexpr UiElement kOkButton{"Ok Button", kUiColour};
inline constexpr UiElement kOkLabel{"Ok Label", kUiLabel};
inline constexpr UiElement kElements[] = {kPanel, kTitle, kLines, kOkButton, kOkLabel};
}  // namespace ui_info
inline constexpr UiScreen kInfoScreen{"info", ui_info::kElements};

namespace ui_pause {
inline constexpr UiElement kTitle{"Title", kUiLabel};
inline constexpr UiElement kResumeButton{"Resume Button", kUiColour};
inline constexpr UiElement kResumeIcon{"Resume Icon", kUiColour};
inline constexpr UiElement kResumeLabel{"Resume Label", kUiLabel};
inline constexpr UiElement kHomeButton{"Home Button", kUiColour};
inline constexpr UiElement kRestartButton{"Restart Button", kUiColour};
inline constexpr UiElement kElements[] = {kTitle, kResumeButton, kResumeIcon, kResumeLabel, kHomeButton, kRestartButton};
}  // namespace ui_pause
inline constexpr UiScreen kPauseScreen{"pause", ui_pause::kElements};

namespace ui_banner {
inline constexpr UiElement kBand{"Band", kUiColour | kUiStretch};
inline constexpr UiElement kLabel{"Label", kUiLabel};
inline constexpr UiElement kElements[] = {kBand, kLabel};
}  // namespace ui_banner
inline constexpr UiScreen kBannerScreen{"banner", ui_banner::kElements};

namespace ui_tip {
inline constexpr UiElement kBand{"Band", kUiColour | kUiStretch};
inline constexpr UiElement kIcon{"Icon", kUiRect};
inline constexpr UiElement kLabel{"Label", kUiLabel};
inline constexpr UiElement kElements[] = {kBand, kIcon, kLabel};
}  // namespace ui_tip
inline constexpr UiScreen kTipScreen{"tip", ui_tip::kElements};

/// The two feel toggles, on the main menu and on the pause screen alike.
namespace ui_feel {
inline constexpr UiElement kMotionButton{"Motion Button", kUiColour};
inline constexpr UiElement kMotionLabel{"Motion Label", kUiLabel};
inline constexpr UiElement kHapticsButton{"Haptics Button", kUiColour};
inline constexpr UiElement kHapticsLabel{"Haptics Label", kUiLabel};
inline constexpr UiElement kElements[] = {kMotionButton, kMotionLabel, kHapticsButton, kHapticsLabel};
}  // namespace ui_feel
inline constexpr UiScreen kMenuSettingsScreen{"menuSettings", ui_feel::kElements};
inline constexpr UiScreen kPauseSettingsScreen{"pauseSettings", ui_feel::kElements};

namespace ui_countdown {
inline constexpr UiElement kBanner{"Banner", kUiColour | kUiStretch};
inline constexpr UiElement kCaption{"Caption", kUiLabel};
inline constexpr UiElement kBacking{"Backing", kUiColour};
inline constexpr UiElement kCount{"Count", kUiLabel};
inline constexpr UiElement kElements[] = {kBanner, kCaption, kBacking, kCount};
}  // namespace ui_countdown
inline constexpr UiScreen kCountdownScreen{"countdown", ui_countdown::kElements};

namespace ui_daily {
inline constexpr UiElement kMenuButton{"Menu Button", kUiColour};
inline constexpr UiElement kMenuLabel{"Menu Label", kUiLabel};
inline constexpr UiElement kDim{"Dim", kUiColour};
inline constexpr UiElement kPanel{"Panel", kUiRect};
inline constexpr UiElement kTitle{"Title", kUiLabel};
inline constexpr UiElement kDate{"Date", kUiLabel};
inline constexpr UiElement kBestCaption{"Best Caption", kUiLabel};
inline constexpr UiElement kBest{"Best", kUiLabel};
inline constexpr UiElement kStreak{"Streak", kUiLabel};
inline constexpr UiElement kRowDate{"Row Date", kUiLabel | kUiStep};
inline constexpr UiElement kRowScore{"Row Score", kUiLabel | kUiStep};
inline constexpr UiElement kBackButton{"Back Button", kUiColour};
inline constexpr UiElement kBackLabel{"Back Label", kUiLabel};
inline constexpr UiElement kClimbButton{"Climb Button", kUiColour};
inline constexpr UiElement kClimbLabel{"Climb Label", kUiLabel};
inline constexpr UiElement kGhostButton{"Ghost Button", kUiColour};
inline constexpr UiElement kGhostLabel{"Ghost Label", kUiLabel};
inline constexpr UiElement kShareButton{"Share Button", kUiColour};
inline constexpr UiElement kShareLabel{"Share Label", kUiLabel};
inline constexpr UiElement kElements[] = {kMenuButton,  kMenuLabel,   kDim,        kPanel,       kTitle,
                                          kDate,        kBestCaption, kBest,       kStreak,      kRowDate,
                                          kRowScore,    kBackButton,  kBackLabel,  kClimbButton, kClimbLabel,
                                          kGhostButton, kGhostLabel,  kShareButton, kShareLabel};
}  // namespace ui_daily
inline constexpr UiScreen kDailyScreen{"daily", ui_daily::kElements};

/// Every screen the game builds, in ui.json's order.
inline constexpr UiScreen kGameUiScreens[] = {
    kSkyScreen,  kLoadingScreen, kMainMenuScreen, kInGameScreen,       kGameOverScreen,       kInfoScreen,
    kPauseScreen, kBannerScreen, kTipScreen,      kMenuSettingsScreen, kPauseSettingsScreen, kCountdownScreen,
    kDailyScreen};

/// The palette's colours the C++ uses by name (ui.json may hold more).
namespace ui_palette {
inline constexpr const char* kSkyTop = "skyTop";
inline constexpr const char* kSkyMiddle = "skyMiddle";
inline constexpr const char* kSkyBottom = "skyBottom";
inline constexpr const char* kDim = "dim";
inline constexpr const char* kInfoDim = "infoDim";
inline constexpr const char* kCountdownDim = "countdownDim";
inline constexpr const char* kGhost = "ghost";
inline constexpr const char* kNames[] = {kSkyTop, kSkyMiddle, kSkyBottom, kDim, kInfoDim, kCountdownDim, kGhost};
}  // namespace ui_palette

/// The canvases' drawing order, lowest first: each canvas covers the ones
/// before it. The main menu's scene has only the main menu and the
/// loading screen; the game scene the rest.
namespace canvas_order {
inline constexpr int kMainMenu = 0;
inline constexpr int kFirstMeetingTips = 7;  // under the pause screen, so a pause dims it
inline constexpr int kLevelBanner = 8;
inline constexpr int kPauseScreen = 9;       // under the in-game menu: score and buttons stay over its dim
inline constexpr int kInGameMenu = 10;
inline constexpr int kGameOver = 20;
inline constexpr int kInfoPanel = 25;
inline constexpr int kCountdown = 30;
inline constexpr int kLoadingScreen = 1000;  // over everything, in either scene
static_assert(kFirstMeetingTips < kPauseScreen && kLevelBanner < kPauseScreen && kPauseScreen < kInGameMenu &&
              kInGameMenu < kGameOver && kGameOver < kInfoPanel && kInfoPanel < kCountdown &&
              kCountdown < kLoadingScreen && kMainMenu < kLoadingScreen);
}  // namespace canvas_order

}  // namespace updraft
