#include "game/ui/controller_hint_ctrl.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace updraft {

void ControllerHintCtrl::Start() { Show(); }

void ControllerHintCtrl::Update() {
  if (Input::Of(world()).gamepadChanges() != shownChanges_) Show();
}

void ControllerHintCtrl::Show() {
  const Input& input = Input::Of(world());
  shownChanges_ = input.gamepadChanges();
  std::string name = input.gamepadName();
  if (name.size() > static_cast<std::size_t>(maxNameLength)) name.resize(static_cast<std::size_t>(maxNameLength));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const std::vector<std::string>& source = name.empty() ? touchLines : controllerLines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Text* label = lines[i].Get();
    if (!label) continue;
    std::string text = i < source.size() ? source[i] : std::string();
    if (const std::size_t at = text.find(kControllerName); at != std::string::npos)
      text.replace(at, std::string(kControllerName).size(), name);
    label->SetText(text);
  }
}

}  // namespace updraft
