#pragma once
// Base of drawable UI elements (Image, Text). A graphic draws inside its
// object's RectTransform and, when `raycastTarget` is on, catches presses.
#include "engine/core/component.h"
#include "engine/math/types.h"

namespace updraft {

class Graphic : public Component {
 public:
  /// Base colour (red, green, blue, alpha, 0 to 1).
  Color color{1, 1, 1, 1};
  /// Catches presses: a press on it goes to the nearest Button at or above
  /// its object, or clears the selection if there is none.
  bool raycastTarget = true;

  /// Multiplied with `color` when drawing; buttons set it for their pressed
  /// and disabled looks. White by default.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& tint) { tint_ = tint; }
  /// color times tint, channel by channel: what is drawn.
  Color drawColor() const { return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a}; }

 protected:
  /// Makes sure the object has a RectTransform.
  void Awake() override;

 private:
  Color tint_{1, 1, 1, 1};
};

}  // namespace updraft
