#include "engine/anim/animator_controller.h"

#include <utility>

namespace updraft {

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
  parameters.push_back({std::move(name), AnimatorParameterType::Bool, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
  parameters.push_back({std::move(name), AnimatorParameterType::Trigger, false});
  return *this;
}

AnimatorController& AnimatorController::AddState(AnimatorState state) {
  states.push_back(std::move(state));
  return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
  transitions.push_back(std::move(transition));
  return *this;
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace updraft
