#include "game/ui/display_text_ctrl.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/game/ui/ui_test_support.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing_ui::kFrame;

/// A face with the digits only, on a 90 x 13 sheet.
std::shared_ptr<const DisplayFace> Digits() {
  auto face = std::make_shared<DisplayFace>();
  auto sheet = Sprite::FromTexture(std::make_shared<Texture>(90, 13));
  for (int d = 0; d < 10; ++d) {
    auto glyph = std::make_shared<Sprite>(*sheet);
    glyph->rect = {d * 9.0f, 0, 9, 13};
    // The glyph table begins at the space character, code 32, so '0' (48) lands at index 16 and
    // '9' at 25. No other entry is filled here, which the "1x1" case relies on.
    face->glyphs[static_cast<std::size_t>('0' + d - 32)] = glyph;
  }
  return face;
}

struct LabelWorld {
  explicit LabelWorld(int screenWidth, int screenHeight, int slots = 4) {
    world.screen() = {screenWidth, screenHeight};
    GameObject& root = world.CreateGameObject("Canvas");
    root.AddComponent<Canvas>().matchWidthOrHeight = 0.5f;
    root.AddComponent<RectTransform>().StretchToParent();
    label = &world.CreateGameObject("Score", &root);
    auto& rect = label->AddComponent<RectTransform>();
    rect.sizeDelta = {400, 120};
    text = &label->AddComponent<Text>();
    text->fontSize = 84;
    text->alignment = TextAnchor::MiddleCenter;
    display = &label->AddComponent<DisplayTextCtrl>();
    display->face = Digits();
    for (int i = 0; i < slots; ++i) {
      GameObject& slot = world.CreateGameObject("Glyph", label);
      slot.AddComponent<RectTransform>();
      slot.AddComponent<Image>();
      // Slots begin inactive, so any slot that ShownGlyphs counts was switched on by the control.
      slot.SetActive(false);
      display->slots.emplace_back(slot);
    }
  }
  int ShownGlyphs() const {
    int n = 0;
    for (const auto& slot : display->slots) n += slot.Get()->activeSelf() ? 1 : 0;
    return n;
  }
  Rect GlyphRect(int i) const { return display->slots[i].Get()->GetComponent<RectTransform>()->GetScreenRect(); }
  World world;
  GameObject* label;
  Text* text;
  DisplayTextCtrl* display;
};

TEST(DisplayTextCtrl, TexelsAreWholeScreenPixelsAtAnyScreenSize) {
  // 84 canvas units over 13 texels: 6.46 px at 720 wide, 4.04 at 450, 9.7 at 1080x1920.
  EXPECT_EQ(DisplayTextCtrl::TexelPixels(84, 13), 6);
  // 52.5 is 84 canvas units on the 450 wide screen: 84 x 450 / 720. Over 13 texels that gives
  // 4.04, so 4.
  EXPECT_EQ(DisplayTextCtrl::TexelPixels(52.5f, 13), 4);
  EXPECT_EQ(DisplayTextCtrl::TexelPixels(3, 13), 1) << "never below one pixel";
  for (auto [w, h] : {std::pair{720, 1280}, {450, 800}, {1080, 1920}, {1170, 2532}}) {
    LabelWorld l(w, h);
    l.text->SetText("42");
    l.world.Frame(kFrame);
    ASSERT_EQ(l.ShownGlyphs(), 2) << w;
    const Rect first = l.GlyphRect(0), second = l.GlyphRect(1);
    // A cell is 13 texels high, so its height over 13 is the size of one texel in pixels.
    const float texel = first.height / 13;
    EXPECT_NEAR(texel, std::round(texel), 1e-3f) << w << "x" << h;
    EXPECT_NEAR(first.width, 9 * texel, 1e-3f);
    EXPECT_NEAR(second.x - first.x, first.width, 1e-3f) << "cells side by side";
    const float centre = (first.x + second.x + second.width) / 2;
    EXPECT_NEAR(centre, w / 2.0f, 1e-2f) << "centred like the Text";
  }
}

TEST(DisplayTextCtrl, FollowsTheTextAndHidesItsOwnDrawing) {
  // Three slots let "123" fill them exactly and "98765" overflow them.
  LabelWorld l(720, 1280, 3);
  l.text->SetText("7");
  l.world.Frame(kFrame);
  EXPECT_FALSE(l.text->enabled()) << "the small font no longer draws";
  EXPECT_EQ(l.ShownGlyphs(), 1);
  l.text->SetText("123");
  l.text->color = {1, 0, 0, 1};
  l.world.Frame(kFrame);
  EXPECT_EQ(l.ShownGlyphs(), 3);
  EXPECT_EQ(l.display->slots[2].Get()->GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
  l.text->SetText("98765");
  l.world.Frame(kFrame);
  EXPECT_EQ(l.ShownGlyphs(), 3) << "no more glyphs than slots";
  l.text->SetText("1x1");
  l.world.Frame(kFrame);
  EXPECT_EQ(l.ShownGlyphs(), 2) << "a character the face lacks is a gap";
  // Slots go by character position, so slot 1 stays hidden for the 'x' and the second '1' sits in
  // slot 2, two cells to the right.
  EXPECT_NEAR(l.GlyphRect(2).x - l.GlyphRect(0).x, 2 * l.GlyphRect(0).width, 1e-3f) << "the gap keeps its cell";
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
