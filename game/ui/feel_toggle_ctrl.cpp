#include "game/ui/feel_toggle_ctrl.h"

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/flow/feel_prefs.h"

namespace updraft {

bool FeelToggleCtrl::isOn() const {
  const FeelPrefs& feel = FeelPrefs::Of(world());
  return setting == Setting::ReduceMotion ? feel.reduceMotion() : feel.haptics();
}

void FeelToggleCtrl::OnToggleClicked() {
  FeelPrefs& feel = FeelPrefs::Of(world());
  if (setting == Setting::ReduceMotion)
    feel.SetReduceMotion(!feel.reduceMotion());
  else
    feel.SetHaptics(!feel.haptics());
  for (const auto& object : world().objects())
    if (object->activeInHierarchy())
      if (auto* toggle = object->GetComponent<FeelToggleCtrl>()) toggle->Refresh();
}

void FeelToggleCtrl::Refresh() {
  GameObject* label = labelObj.Get();
  auto* text = label ? label->GetComponent<Text>() : nullptr;
  if (!text) return;
  const bool on = isOn();
  if (setting == Setting::ReduceMotion)
    text->SetText(on ? "MOTION: LESS" : "MOTION: FULL");
  else
    text->SetText(on ? "HAPTICS: ON" : "HAPTICS: OFF");
}

}  // namespace updraft
