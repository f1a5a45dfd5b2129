#include "game/ui/loading_mark_ctrl.h"

#include <cmath>
#include <string_view>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace updraft {

float LoadingMarkCtrl::HopAt(float t) const {
  if (hopPeriod <= 0) return 0;
  // With height 28 and period 0.5, t = 0.25 gives the full 28 and t = 0.5 is back at 0.
  return hopHeight * std::fabs(std::sin(3.14159265f * t / hopPeriod));
}

void LoadingMarkCtrl::OnEnable() {
  RectTransform* rect = GetComponent<RectTransform>();
  rect_ = rect;
  if (rect && !hasRest_) {
    restY_ = rect->anchoredPosition.y;
    hasRest_ = true;
  }
  startedAt_ = world().time().unscaledTime();
  dots_ = -1;
}

void LoadingMarkCtrl::Update() {
  const float t = world().time().unscaledTime() - startedAt_;
  if (RectTransform* rect = rect_.Get(); rect && hasRest_) rect->anchoredPosition.y = restY_ + HopAt(t);
  const int dots = hopPeriod > 0 ? static_cast<int>(t / hopPeriod) % 4 : 0;
  if (dots == dots_) return;
  dots_ = dots;
  if (Text* text = labelText_.Get(label)) {
    static constexpr std::string_view kText = "LOADING...";
    text->SetText(kText.substr(0, 7 + static_cast<std::size_t>(dots)));
  }
}

}  // namespace updraft
