#include "game/ui/level_banner_ctrl.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/feel_prefs.h"
#include "game/level/env_spwaner_ctrl.h"

namespace updraft {

void LevelBannerCtrl::Start() {
  if (GameObject* banner = bannerObj.Get()) {
    if (auto* rect = banner->GetComponent<RectTransform>()) restX_ = rect->anchoredPosition.x;
    // Shown once now, so the lists it joins have room for it when it shows in play.
    banner->SetActive(true);
    banner->SetActive(false);
  }
  // The kind a scene starts with (a new run, or the kind kept by a continue) is no change.
  if (EnvSpwanerCtrl* levels = EnvSpwanerCtrl::instance) lastIndex_ = levels->currentLevelIndex;
  if (GameObject* label = labelObj.Get())
    if (auto* text = label->GetComponent<Text>()) text->text.reserve(64);
}

std::string_view LevelBannerCtrl::NameOf(std::string_view kind) const {
  for (const auto& [key, name] : kindNames)
    if (key == kind) return name;
  return {};
}

bool LevelBannerCtrl::shown() const {
  const GameObject* banner = bannerObj.Get();
  return banner && banner->activeSelf();
}

std::string_view LevelBannerCtrl::text() const {
  const GameObject* label = labelObj.Get();
  const Text* t = label ? label->GetComponent<Text>() : nullptr;
  return t ? std::string_view(t->text) : std::string_view();
}

void LevelBannerCtrl::Show(std::string_view name) {
  GameObject* banner = bannerObj.Get();
  if (!banner || name.empty()) return;
  if (GameObject* label = labelObj.Get())
    if (auto* t = label->GetComponent<Text>()) t->SetText(name);
  left_ = showSeconds;
  banner->SetActive(true);
}

void LevelBannerCtrl::Update() {
  EnvSpwanerCtrl* levels = EnvSpwanerCtrl::instance;
  if (levels && levels->currentLevelIndex != lastIndex_) {
    lastIndex_ = levels->currentLevelIndex;
    if (lastIndex_ >= 0 && lastIndex_ < static_cast<std::int32_t>(levels->Levels.size()))
      Show(NameOf(levels->Levels[static_cast<std::size_t>(lastIndex_)].name));
  }
  GameObject* banner = bannerObj.Get();
  if (!banner || !banner->activeSelf()) return;
  left_ -= world().time().deltaTime();
  if (left_ <= 0) {
    banner->SetActive(false);
    return;
  }
  RectTransform* rect = bannerRect_.Get(bannerObj);
  if (!rect) return;
  float offset = 0;
  if (slides && slideSeconds > 0 && !FeelPrefs::MotionReduced(world())) {
    const float in = std::clamp((showSeconds - left_) / slideSeconds, 0.0f, 1.0f);
    const float out = std::clamp(left_ / slideSeconds, 0.0f, 1.0f);
    // In from the right, out to the left, eased so it settles rather than stops.
    const float ease = [](float t) { return 1 - (1 - t) * (1 - t); }(std::min(in, out));
    offset = (in < 1 ? 1.0f : -1.0f) * (1 - ease) * slideDistance;
  }
  rect->anchoredPosition.x = restX_ + offset;
}

}  // namespace updraft
