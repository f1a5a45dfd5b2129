#pragma once
// DisplayTextCtrl: draws its object's Text (one line) in the large display
// face instead of the small pixel font: one child Image per character, each
// face texel a whole number of screen pixels so the outline stays one texel
// thick. The Text keeps the string (whoever writes the label writes the
// Text as before) and its size, colour and alignment; this behaviour turns
// the Text's own drawing off and follows it every frame, allocation-free.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace updraft {

class RectTransform;
class Text;

struct Sprite;

/// A pixel face in equal cells: one sprite per character it has.
struct DisplayFace {
  /// Cell size in face texels (the outline and shadow included).
  Vector2 cell{9, 13};
  /// Glyphs for ' ' to '~'; null: the face has no such character (a gap).
  std::array<std::shared_ptr<const Sprite>, 95> glyphs;

  /// The glyph of `c`, or null.
  const Sprite* Glyph(char c) const;
};

class DisplayTextCtrl : public Behaviour {
 public:
  std::shared_ptr<const DisplayFace> face;
  /// Child objects with an Image, one per character that can be shown;
  /// characters beyond them are not drawn. Setting.
  std::vector<Ref<GameObject>> slots;

  /// Screen pixels per face texel for a line `fontSizePx` screen pixels
  /// high: the nearest whole number, at least 1.
  static int TexelPixels(float fontSizePx, float cellHeight);
  /// Re-lays the glyphs now (also done every frame when anything changed).
  void Refresh();

 protected:
  void Start() override;
  void LateUpdate() override { Refresh(); }

 private:
  Ref<Text> text_;
  Ref<RectTransform> rect_;
  std::string shown_;
  float shownScale_ = -1;
  int shownFontSize_ = -1;
  Color shownColor_{-1, -1, -1, -1};
};

}  // namespace updraft
