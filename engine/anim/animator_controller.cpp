/*
 * Fills in the plain data of a state machine by appending to the controller's vectors and setting
 * fields on transitions, and finds states and parameters by name. The chained calls return the
 * object they changed, so a whole machine can be written as one expression. Names are stored
 * unchecked, so duplicates and unknown names get through here.
 */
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

// A length of 0 is stored as it is; the clip's length is not looked up here.
AnimatorController& AnimatorController::AddState(std::string name, float length, bool loop,
                                                 std::shared_ptr<const AnimationClip> clip, float speed) {
  AnimatorState state;
  state.name = std::move(name);
  state.length = length;
  state.loop = loop;
  state.clip = std::move(clip);
  state.speed = speed;
  states.push_back(std::move(state));
  return *this;
}

AnimatorTransition AnimatorTransition::Between(std::string from, std::string to) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  return t;
}

AnimatorTransition AnimatorTransition::FromAny(std::string to) {
  AnimatorTransition t;
  t.fromAnyState = true;
  t.to = std::move(to);
  return t;
}

// Calls add up: When("a").When("b", false) needs a set and b false.
AnimatorTransition& AnimatorTransition::When(std::string parameter, bool value) {
  AnimatorCondition c;
  c.parameter = std::move(parameter);
  c.equals = value;
  conditions.push_back(std::move(c));
  return *this;
}

AnimatorTransition& AnimatorTransition::WithExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}

AnimatorTransition& AnimatorTransition::WithDuration(float seconds) {
  duration = seconds;
  return *this;
}

AnimatorTransition& AnimatorTransition::Interrupting(bool value) {
  canInterrupt = value;
  return *this;
}

AnimatorTransition& AnimatorTransition::ToSelf(bool value) {
  canTransitionToSelf = value;
  return *this;
}

// Taking the transition by value matters for chained builders: they return a reference to a
// temporary, which is copied here before it dies. Appending may reallocate the vector, so pointers
// to earlier transitions do not survive it.
AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
  transitions.push_back(std::move(transition));
  return *this;
}

// Scans from the front, so of two states with the same name only the first is found.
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
