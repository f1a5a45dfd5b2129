#include "content/menu_objects.h"

#include "content/sprite_library.h"

#include <utility>

#include "content/asset_root.h"
#include "content/common_objects.h"
#include "content/daily_objects.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ads_ctrl.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/flow/constants.h"
#include "game/ui/display_text_ctrl.h"
#include "game/ui/fps_counter_ctrl.h"
#include "game/flow/feel_prefs.h"
#include "game/ui/feel_toggle_ctrl.h"
#include "game/ui/main_menu_ctrl.h"
#include "game/ui/ui_tweener_ctrl.h"

namespace updraft {
namespace ui_kit {

std::shared_ptr<const Sprite> UiSprite(const std::string& file) { return LoadUiSprite(file); }

GameObject& AddCanvas(World& world, const std::string& name, int sortingOrder, const UiContentData& ui) {
  GameObject& root = world.CreateGameObject(name);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.referenceResolution = ui.referenceResolution;
  canvas.matchWidthOrHeight = ui.matchWidthOrHeight;
  root.AddComponent<RectTransform>().StretchToParent();
  return root;
}

GameObject& AddRect(World& world, const std::string& name, GameObject& parent, const UiElementData& element) {
  GameObject& object = AddRect(world, name, parent, element.anchor, element.position, element.size);
  if (element.anchorMax) object.GetComponent<RectTransform>()->anchorMax = *element.anchorMax;
  return object;
}

GameObject& AddRect(World& world, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                    Vector2 size) {
  GameObject& object = world.CreateGameObject(name, &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = anchor;
  rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return object;
}

GameObject& AddStretched(World& world, const std::string& name, GameObject& parent) {
  GameObject& object = world.CreateGameObject(name, &parent);
  object.AddComponent<RectTransform>().StretchToParent();
  return object;
}

Image& AddImage(GameObject& object, std::shared_ptr<const Sprite> sprite, Color color, bool raycastTarget) {
  auto& image = object.AddComponent<Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  image.raycastTarget = raycastTarget;
  return image;
}

Text& AddText(GameObject& object, const std::string& text, int fontSize, Color color, TextAnchor alignment) {
  auto& label = object.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  return label;
}

Button& AddButton(GameObject& object, std::shared_ptr<const Sprite> sprite, Color color, std::function<void()> onClick,
                  const UiContentData& ui) {
  // The pressed look: the wide button has pressed art with its face 8 px
  // lower; on a round one only the glyph sinks.
  const bool wide = sprite && sprite == UiSprite("ui_button.png");
  AddImage(object, std::move(sprite), color, true);
  auto& button = object.AddComponent<Button>();
  button.pressedSprite = wide ? UiSprite("ui_button_pressed.png") : nullptr;
  button.pressedShift = {0, wide ? ui.pressedShift : ui.roundPressedShift};
  button.onClick.AddListener([] {
    AudioManagerCtrl::PlayOnInstance("ButtonClick");
  });
  button.onClick.AddListener(std::move(onClick));
  return button;
}

GameObject& AddRoundButton(World& world, const std::string& name, GameObject& parent, const UiElementData& element,
                           const std::string& icon, std::function<void()> onClick, const UiContentData& ui) {
  const float size = element.size.x;
  GameObject& object = AddRect(world, name, parent, element.anchor, element.position, {size, size});
  AddButton(object, UiSprite("ui_button_round.png"), element.color, std::move(onClick), ui);
  // Nudged up to sit on the button's face rather than its rim.
  GameObject& glyph = AddRect(world, "Icon", object, {0.5f, 0.5f}, {0, size * ui.roundIconLift},
                              {size * ui.roundIconShare, size * ui.roundIconShare});
  AddImage(glyph, UiSprite(icon), ui.roundIconColour);
  return object;
}

namespace {
namespace FILE_LOCAL {

std::shared_ptr<const DisplayFace> LoadDisplayFace() {
  static const std::shared_ptr<const DisplayFace> face = [] {
    auto out = std::make_shared<DisplayFace>();
    std::shared_ptr<const Sprite> sheet = UiSprite("font_display.png");
    if (!sheet || !sheet->texture) return std::shared_ptr<const DisplayFace>(out);
    // Cells 12 a row, one clear texel apart (assets/sprites/README.md).
    constexpr int kPerRow = 12;
    const float cellW = out->cell.x, cellH = out->cell.y, pitchW = cellW + 1, pitchH = cellH + 1;
    // The sheet may be a region of a shared atlas: cells count from its own corner.
    const float left = sheet->rect.x, height = sheet->rect.w, bottom = sheet->rect.y;
    const std::string chars = kDisplayFaceChars;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      auto glyph = std::make_shared<Sprite>(*sheet);
      const float column = static_cast<float>(i % kPerRow), row = static_cast<float>(i / kPerRow);
      // Sprite rects count rows from the bottom; the sheet's cells from the top.
      glyph->rect = {left + column * pitchW, bottom + height - row * pitchH - cellH, cellW, cellH};
      glyph->name = std::string("font_display ") + chars[i];
      out->glyphs[static_cast<std::size_t>(chars[i] - 32)] = std::move(glyph);
    }
    return std::shared_ptr<const DisplayFace>(out);
  }();
  return face;
}

}  // namespace FILE_LOCAL
}  // namespace

Text& AddDisplayText(World& world, GameObject& object, const std::string& text, int fontSize, Color color,
                     int capacity, TextAnchor alignment) {
  Text& label = AddText(object, text, fontSize, color, alignment);
  auto& display = object.AddComponent<DisplayTextCtrl>();
  display.face = FILE_LOCAL::LoadDisplayFace();
  for (int i = 0; i < capacity; ++i) {
    GameObject& slot = AddRect(world, "Glyph", object, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddImage(slot, nullptr, color);
    slot.SetActive(false);
    display.slots.emplace_back(slot);
  }
  return label;
}

void AddSky(World& world, GameObject& canvas, const UiContentData& ui) {
  GameObject& sky = AddStretched(world, "Sky", canvas);
  constexpr int kBands = 16;
  for (int i = 0; i < kBands; ++i) {
    // Band 0 is the top one; the upper half blends top to middle, the lower middle to bottom.
    const float t = static_cast<float>(i) / (kBands - 1);
    const Color top = ui.colour("skyTop"), middle = ui.colour("skyMiddle"), bottom = ui.colour("skyBottom");
    const Color color = t < 0.5f ? Color::Lerp(top, middle, t * 2) : Color::Lerp(middle, bottom, t * 2 - 1);
    GameObject& band = world.CreateGameObject("Band", &sky);
    auto& rect = band.AddComponent<RectTransform>();
    rect.anchorMin = {0, 1 - static_cast<float>(i + 1) / kBands};
    rect.anchorMax = {1, 1 - static_cast<float>(i) / kBands};
    rect.sizeDelta = {0, 0};
    AddImage(band, nullptr, color);
  }
  const UiElementData& islands = ui.at("sky", "Islands");
  AddImage(AddRect(world, "Islands", sky, islands), UiSprite("bg_far.png"), islands.color);
  const UiElementData& clouds = ui.at("sky", "Clouds");
  AddImage(AddRect(world, "Clouds", sky, clouds), UiSprite("bg_mid.png"), clouds.color);
}

}  // namespace ui_kit

using namespace ui_kit;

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
  auto at = [&ui](const char* element) -> const UiElementData& { return ui.at("mainMenu", element); };
  GameObject& canvas = AddCanvas(world, "Main Menu", 0, ui);
  canvas.SetTag(Constants::UI_CANVAS_MAIN_MENU);
  canvas.AddComponent<UITweenerCtrl>().type = Ease::OutBack;
  auto& menu = canvas.AddComponent<MainMenuCtrl>();
  menu.instagramUrl = content.settings.instagramUrl;
  menu.youtubeUrl = content.settings.youtubeUrl;
  menu.patreonUrl = content.settings.patreonUrl;
  Ref<MainMenuCtrl> handler(menu);

  AddSky(world, canvas, ui);

  AddImage(AddRect(world, "Logo", canvas, at("Logo")), UiSprite("logo.png"), Color::White());

  const UiElementData& bestCaption = at("Best Caption");
  AddText(AddRect(world, "Best Caption", canvas, bestCaption), "BEST", bestCaption.fontSize, bestCaption.color);
  const UiElementData& bestLook = at("HighScore");
  GameObject& best = AddRect(world, Constants::UI_HIGH_SCORE, canvas, bestLook);
  AddDisplayText(world, best, "0", bestLook.fontSize, bestLook.color, 7);
  menu.highScoreObj = best;

  const UiElementData& noticeLook = at("Save Notice");
  GameObject& notice = AddRect(world, "Save Notice", canvas, noticeLook);
  AddText(notice, "", noticeLook.fontSize, noticeLook.color);
  notice.SetActive(false);
  menu.saveNoticeObj = notice;

  const UiElementData& playLook = at("Play Button");
  GameObject& play = AddRect(world, "Play Button", canvas, playLook);
  AddButton(play, UiSprite("ui_button.png"), playLook.color, [handler] {
    if (MainMenuCtrl* m = handler.Get()) m->onClickPlayBtn();
  }, ui).defaultRank = 1;
  const UiElementData& playLabel = at("Play Label");
  AddText(AddRect(world, "Label", play, playLabel), "PLAY", playLabel.fontSize, playLabel.color);

  struct Link {
    const char* name;
    const char* icon;
    const std::string& url;
    void (MainMenuCtrl::*onClick)();
    Ref<GameObject> MainMenuCtrl::*field;
  };
  const GameSettings& settings = content.settings;
  const Link links[] = {
      {"Photo Button", "icon_photo.png", settings.instagramUrl, &MainMenuCtrl::onClickInstaButton,
       &MainMenuCtrl::instagramButton},
      {"Video Button", "icon_tv.png", settings.youtubeUrl, &MainMenuCtrl::onClickYoutubeButton,
       &MainMenuCtrl::youtubeButton},
      {"Support Button", "icon_heart.png", settings.patreonUrl, &MainMenuCtrl::onClickPatreonButton,
       &MainMenuCtrl::patreonButton},
  };
  // A link without an address gets no button, and no links no caption: a
  // button that opens nothing, or a made-up page, would lie to the player.
  bool anyLink = false;
  for (const Link& link : links) anyLink = anyLink || !link.url.empty();
  if (anyLink) {
    const UiElementData& linksCaption = at("Links Caption");
    AddText(AddRect(world, "Links Caption", canvas, linksCaption), "FOLLOW UPDRAFT", linksCaption.fontSize,
            linksCaption.color);
  }
  for (const Link& link : links) {
    if (link.url.empty()) continue;
    auto onClick = link.onClick;
    GameObject& button = AddRoundButton(world, link.name, canvas, at(link.name), link.icon,
                                        [handler, onClick] {
                                          if (MainMenuCtrl* m = handler.Get()) (m->*onClick)();
                                        }, ui);
    menu.*link.field = button;
  }
  AddFeelToggles(world, canvas, ui, "menuSettings");
  AddDailyMenuObjects(world, canvas, ui);
}

void ui_kit::AddFeelToggles(World& world, GameObject& parent, const UiContentData& ui, const std::string& screen) {
  FeelPrefs::Of(world);
  struct Toggle {
    const char* button;
    const char* label;
    FeelToggleCtrl::Setting setting;
  };
  for (const Toggle& t : {Toggle{"Motion Button", "Motion Label", FeelToggleCtrl::Setting::ReduceMotion},
                          Toggle{"Haptics Button", "Haptics Label", FeelToggleCtrl::Setting::Haptics}}) {
    const UiElementData& look = ui.at(screen, t.button);
    GameObject& object = AddRect(world, t.button, parent, look);
    auto& toggle = object.AddComponent<FeelToggleCtrl>();
    toggle.setting = t.setting;
    Ref<FeelToggleCtrl> handler(toggle);
    AddButton(object, UiSprite("ui_button.png"), look.color, [handler] {
      if (FeelToggleCtrl* h = handler.Get()) h->OnToggleClicked();
    }, ui);
    const UiElementData& labelLook = ui.at(screen, t.label);
    toggle.labelObj = AddText(AddRect(world, "Label", object, labelLook), "", labelLook.fontSize, labelLook.color).gameObject();
  }
}

}  // namespace updraft
