#include "game/ui/display_text_ctrl.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace updraft {

const Sprite* DisplayFace::Glyph(char c) const {
  // The unsigned cast keeps bytes above 127 from turning negative where char is signed; they fall
  // outside the range and become gaps.
  const int code = static_cast<unsigned char>(c);
  if (code < 32 || code > 126) return nullptr;
  return glyphs[static_cast<std::size_t>(code - 32)].get();
}

int DisplayTextCtrl::TexelPixels(float fontSizePx, float cellHeight) {
  if (cellHeight <= 0) return 1;
  return std::max(1, static_cast<int>(std::lround(fontSizePx / cellHeight)));
}

void DisplayTextCtrl::Start() {
  if (auto* text = GetComponent<Text>()) text->SetEnabled(false);
  Refresh();
}

void DisplayTextCtrl::Refresh() {
  if (!text_) text_ = GetComponent<Text>();
  if (!rect_) rect_ = GetComponent<RectTransform>();
  const Text* text = text_.Get();
  const RectTransform* rect = rect_.Get();
  const Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!text || !rect || !face) return;
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  if (text->text == shown_ && scale == shownScale_ && text->fontSize == shownFontSize_ && text->color == shownColor_)
    return;
  shown_.assign(text->text);
  shownScale_ = scale;
  shownFontSize_ = text->fontSize;
  shownColor_ = text->color;

  // Whole screen pixels per texel, expressed in this canvas's units.
  const int texel = TexelPixels(static_cast<float>(text->fontSize) * scale, face->cell.y);
  const float unit = static_cast<float>(texel) / scale;
  const Vector2 glyph = face->cell * unit;
  const std::size_t count = std::min(shown_.size(), slots.size());
  const float width = glyph.x * static_cast<float>(count);
  const int column = static_cast<int>(text->alignment) % 3;  // 0 left, 1 centre, 2 right
  const float boxWidth = rect->sizeDelta.x;
  float left = -width * 0.5f;
  if (column == 0) left = -boxWidth * 0.5f;
  if (column == 2) left = boxWidth * 0.5f - width;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    GameObject* slot = slots[i].Get();
    if (!slot) continue;
    const Sprite* sprite = i < count ? face->Glyph(shown_[i]) : nullptr;
    if (!sprite) {
      if (slot->activeSelf()) slot->SetActive(false);
      continue;
    }
    if (auto* r = slot->GetComponent<RectTransform>()) {
      r->anchorMin = r->anchorMax = {0.5f, 0.5f};
      r->sizeDelta = glyph;
      r->anchoredPosition = {left + glyph.x * (static_cast<float>(i) + 0.5f), 0};
    }
    if (auto* image = slot->GetComponent<Image>()) {
      const int code = static_cast<unsigned char>(shown_[i]);
      image->sprite = face->glyphs[static_cast<std::size_t>(code - 32)];
      image->color = text->color;
    }
    if (!slot->activeSelf()) slot->SetActive(true);
  }
}

}  // namespace updraft
