#pragma once
// Data-defined animator state machines, shared between animators
// (std::shared_ptr<const AnimatorController>). Built in C++:
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddTrigger("bounce")
//    .AddState("Idle", 1, /*loop=*/true)
//    .AddState("Bounce", 0.3f, false, bounceClip)
//    .AddTransition(AnimatorTransition::Between("Idle", "Bounce").When("bounce"))
//    .AddTransition(AnimatorTransition::Between("Bounce", "Idle").WithExitTime(1));
//
// The first state added is the default state unless `defaultState` names
// another. Names are exact and case-sensitive. A transition that names an
// unknown state or parameter is reported (error in the log) when an animator
// first uses the controller, and never fires.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace updraft {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  /// Initial value of a bool (triggers always start clear).
  bool defaultBool = false;
};

struct AnimatorState {
  std::string name;
  /// Seconds of one run of the state; 0 (default): the clip's length.
  float length = 0;
  /// Wraps the clip; normalized time keeps counting past 1 (its integer part
  /// is the number of completed loops).
  bool loop = false;
  /// What the state plays; nullptr: the state writes nothing.
  std::shared_ptr<const AnimationClip> clip;
  /// Multiplies the passage of time in this state (default 1).
  float speed = 1;
};

struct AnimatorCondition {
  std::string parameter;
  /// For a bool: the value it must have. A trigger condition holds while the
  /// trigger is set (this field is ignored); firing the transition clears it.
  bool equals = true;
};

struct AnimatorTransition {
  /// Source state name; ignored when fromAnyState.
  std::string from;
  /// Checked in every state (before the current state's own transitions),
  /// except that it never re-enters the state it leads to unless canTransitionToSelf.
  bool fromAnyState = false;
  std::string to;
  /// All must hold.
  std::vector<AnimatorCondition> conditions;
  /// With exit time, the transition also waits until the source state's
  /// normalized time reaches `exitTime`.
  bool hasExitTime = false;
  float exitTime = 1;
  /// Cross-fade length in seconds; 0 switches at once.
  float duration = 0;
  /// May fire while another cross-fade is running (checked against the
  /// state being faded to); the running fade is cut off.
  bool canInterrupt = false;
  bool canTransitionToSelf = false;

  // Fluent building (designated initializers work too, but -Wextra flags the
  // members they leave out).
  /// A transition from state `from` to state `to`.
  static AnimatorTransition Between(std::string from, std::string to);
  /// A transition from any state to `to`.
  static AnimatorTransition FromAny(std::string to);
  /// Adds a condition: a bool equal to `value`, or a trigger that is set.
  AnimatorTransition& When(std::string parameter, bool value = true);
  AnimatorTransition& WithExitTime(float normalizedTime);
  AnimatorTransition& WithDuration(float seconds);
  AnimatorTransition& Interrupting(bool value = true);
  AnimatorTransition& ToSelf(bool value = true);
};

class AnimatorController {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  /// Checked in this order; the first whose conditions hold fires.
  std::vector<AnimatorTransition> transitions;
  /// Empty: the first state.
  std::string defaultState;

  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddTrigger(std::string name);
  AnimatorController& AddState(AnimatorState state);
  /// A state of `length` seconds (0: the clip's length) playing `clip`.
  AnimatorController& AddState(std::string name, float length = 0, bool loop = false,
                               std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1);
  AnimatorController& AddTransition(AnimatorTransition transition);

  /// Index of the state named `name`, or -1.
  int FindState(std::string_view name) const;
  /// Index of the parameter named `name`, or -1.
  int FindParameter(std::string_view name) const;
};

}  // namespace updraft
