#include "content/ui_kit.h"

#include <utility>

#include "content/sprite_library.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/flow/feel_prefs.h"
#include "game/ui/display_text_ctrl.h"
#include "game/ui/feel_toggle_ctrl.h"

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
    const Color top = ui.colour(ui_palette::kSkyTop), middle = ui.colour(ui_palette::kSkyMiddle),
                bottom = ui.colour(ui_palette::kSkyBottom);
    const Color color = t < 0.5f ? Color::Lerp(top, middle, t * 2) : Color::Lerp(middle, bottom, t * 2 - 1);
    GameObject& band = world.CreateGameObject("Band", &sky);
    auto& rect = band.AddComponent<RectTransform>();
    rect.anchorMin = {0, 1 - static_cast<float>(i + 1) / kBands};
    rect.anchorMax = {1, 1 - static_cast<float>(i) / kBands};
    rect.sizeDelta = {0, 0};
    AddImage(band, nullptr, color);
  }
  const UiElementData& islands = ui.at(kSkyScreen, ui_sky::kIslands);
  AddImage(AddRect(world, "Islands", sky, islands), UiSprite("bg_far.png"), islands.color);
  const UiElementData& clouds = ui.at(kSkyScreen, ui_sky::kClouds);
  AddImage(AddRect(world, "Clouds", sky, clouds), UiSprite("bg_mid.png"), clouds.color);
}

void AddFeelToggles(World& world, GameObject& parent, const UiContentData& ui, const UiScreen& screen) {
  FeelPrefs::Of(world);
  struct Toggle {
    const UiElement& button;
    const UiElement& label;
    FeelToggleCtrl::Setting setting;
  };
  for (const Toggle& t : {Toggle{ui_feel::kMotionButton, ui_feel::kMotionLabel, FeelToggleCtrl::Setting::ReduceMotion},
                          Toggle{ui_feel::kHapticsButton, ui_feel::kHapticsLabel, FeelToggleCtrl::Setting::Haptics}}) {
    const UiElementData& look = ui.at(screen, t.button);
    GameObject& object = AddRect(world, t.button.name, parent, look);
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

}  // namespace ui_kit

}  // namespace updraft
