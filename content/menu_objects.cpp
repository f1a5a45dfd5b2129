#include "content/menu_objects.h"

#include <string>

#include "content/common_objects.h"
#include "content/daily_objects.h"
#include "content/ui_kit.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/ads/ads_ctrl.h"
#include "game/flow/constants.h"
#include "game/ui/fps_counter_ctrl.h"
#include "game/ui/main_menu_ctrl.h"
#include "game/ui/ui_tweener_ctrl.h"

namespace updraft {

using namespace ui_kit;

// Both ad unit ids are handed over whatever the test mode says; the mode is passed beside them.
// The frame counter object is created with its display off.
void AddAdsAndFramePacing(World& world, const ContentData& content) {
  GameObject& ads = world.CreateGameObject("Ads Controller");
  auto& controller = ads.AddComponent<AdsCtrl>();
  controller.testMode = content.settings.adsTestMode;
  controller.Android_Admob_interstitial_Rewarded_Video_ID = content.settings.rewardedAdUnitIdTest;
  controller.PROD_ANDROID_ADMOB_REWARDED_INTERSTITIAL_VIDEO_ID = content.settings.rewardedAdUnitIdProduction;

  GameObject& fps = world.CreateGameObject("Fps Counter");
  fps.AddComponent<FpsCounterCtrl>().displayFPS = false;
}

void AddMainMenuObjects(World& world, const ContentData& content) {
  AddAdsAndFramePacing(world, content);

  const UiContentData& ui = content.ui;
  using namespace ui_main_menu;
  const UiScreenLook at(ui, kMainMenuScreen);
  GameObject& canvas = AddCanvas(world, "Main Menu", canvas_order::kMainMenu, ui);
  canvas.SetTag(Constants::UI_CANVAS_MAIN_MENU);
  canvas.AddComponent<UITweenerCtrl>().type = Ease::OutBack;
  auto& menu = canvas.AddComponent<MainMenuCtrl>();
  menu.instagramUrl = content.settings.instagramUrl;
  menu.youtubeUrl = content.settings.youtubeUrl;
  menu.patreonUrl = content.settings.patreonUrl;
  Ref<MainMenuCtrl> handler(menu);

  AddSky(world, canvas, ui);

  AddImage(AddRect(world, "Logo", canvas, at(kLogo)), UiSprite("logo.png"), Color::White());

  const UiElementData& bestCaption = at(kBestCaption);
  AddText(AddRect(world, "Best Caption", canvas, bestCaption), "BEST", bestCaption.fontSize, bestCaption.color);
  const UiElementData& bestLook = at(kHighScore);
  GameObject& best = AddRect(world, Constants::UI_HIGH_SCORE, canvas, bestLook);
  AddDisplayText(world, best, "0", bestLook.fontSize, bestLook.color, 7);
  menu.highScoreObj = best;

  const UiElementData& noticeLook = at(kSaveNotice);
  GameObject& notice = AddRect(world, "Save Notice", canvas, noticeLook);
  AddText(notice, "", noticeLook.fontSize, noticeLook.color);
  notice.SetActive(false);
  menu.saveNoticeObj = notice;

  const UiElementData& playLook = at(kPlayButton);
  GameObject& play = AddRect(world, "Play Button", canvas, playLook);
  AddButton(play, UiSprite("ui_button.png"), playLook.color, [handler] {
    if (MainMenuCtrl* m = handler.Get()) m->onClickPlayBtn();
  }, ui).defaultRank = 1;
  const UiElementData& playLabel = at(kPlayLabel);
  AddText(AddRect(world, "Label", play, playLabel), "PLAY", playLabel.fontSize, playLabel.color);

  struct Link {
    const UiElement& element;
    const char* icon;
    const std::string& url;
    void (MainMenuCtrl::*onClick)();
    Ref<GameObject> MainMenuCtrl::*field;
  };
  const GameSettings& settings = content.settings;
  const Link links[] = {
      {kPhotoButton, "icon_photo.png", settings.instagramUrl, &MainMenuCtrl::onClickInstaButton,
       &MainMenuCtrl::instagramButton},
      {kVideoButton, "icon_tv.png", settings.youtubeUrl, &MainMenuCtrl::onClickYoutubeButton,
       &MainMenuCtrl::youtubeButton},
      {kSupportButton, "icon_heart.png", settings.patreonUrl, &MainMenuCtrl::onClickPatreonButton,
       &MainMenuCtrl::patreonButton},
  };
  // A link without an address gets no button, and no links no caption: a
  // button that opens nothing, or a made-up page, would lie to the player.
  bool anyLink = false;
  for (const Link& link : links) anyLink = anyLink || !link.url.empty();
  if (anyLink) {
    const UiElementData& linksCaption = at(kLinksCaption);
    AddText(AddRect(world, "Links Caption", canvas, linksCaption), "FOLLOW UPDRAFT", linksCaption.fontSize,
            linksCaption.color);
  }
  for (const Link& link : links) {
    if (link.url.empty()) continue;
    auto onClick = link.onClick;
    GameObject& button = AddRoundButton(world, link.element.name, canvas, at(link.element), link.icon,
                                        [handler, onClick] {
                                          if (MainMenuCtrl* m = handler.Get()) (m->*onClick)();
                                        }, ui);
    menu.*link.field = button;
  }
  AddFeelToggles(world, canvas, ui, kMenuSettingsScreen);
  AddDailyMenuObjects(world, canvas, ui);
}


}  // namespace updraft
