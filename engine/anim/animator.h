#pragma once
// Plays an AnimatorController on its object. Animators advance once per frame
// on game time (delta × time scale) in the LateFrame phase, after every
// LateUpdate and before the camera rig and tweens (see AnimationSystem): time
// moves on, then at most one transition fires, then the pose is written.
//
// Parameters: bools and triggers by name. A trigger stays set until a
// transition that lists it fires (which clears it) or ResetTrigger; of two
// transitions waiting for the same trigger, only the first to fire sees it.
// Unknown parameter or state names do nothing (a debug line in the log).
//
// Cross-fades: during a fade the current state (GetCurrentAnimatorStateInfo)
// is still the source; the destination becomes current when the fade has
// run its full length. IsInTransition(0) is true meanwhile, and
// GetNextAnimatorStateInfo(0) reports the destination. Numeric tracks blend
// linearly by the fade's progress; sprites and active flags switch to the
// destination at half way.
//
// State hashes: Animator::StringToHash is 32-bit FNV-1a over the bytes of the
// text, reinterpreted as int32. A state's full path is "Base Layer." + name;
// its short name hash is the hash of the name alone. There is one layer (0).
//
// Disabling the animator (or deactivating its object) freezes it; enabling it
// again returns it to the default state with parameters at their defaults.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace updraft {

class GameObject;
class SpriteRenderer;

struct AnimatorStateInfo {
  /// StringToHash("Base Layer." + name).
  std::int32_t fullPathHash = 0;
  /// StringToHash(name).
  std::int32_t shortNameHash = 0;
  /// Seconds of one run of the state.
  float length = 0;
  /// Seconds in the state over `length`; past 1 for a looping or finished
  /// state. A state of length 0 reports 1.
  float normalizedTime = 0;
  float speed = 1;
  bool loop = false;

  /// True when `name` is the state's short name or its full path.
  bool IsName(std::string_view name) const;
};

class Animator : public Component {
 public:
  static constexpr const char* kBaseLayer = "Base Layer";

  /// The state machine to play. Replacing it takes effect at the next
  /// advance: the animator starts over in the new controller's default state.
  std::shared_ptr<const AnimatorController> controller;
  /// Multiplies game time for this animator (default 1).
  float speed = 1;

  /// 32-bit FNV-1a of `text`, as int32 (stable on every platform).
  static std::int32_t StringToHash(std::string_view text);

  void SetBool(std::string_view name, bool value);
  /// The bool's value; for a trigger, whether it is set; false when unknown.
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  /// Switches to `stateName` at once (no fade), at `normalizedTime`; ends any
  /// running fade. State queries report the new state from this call on.
  void Play(std::string_view stateName, float normalizedTime = 0);
  /// Fades from the current state to `stateName` over `seconds` of game time
  /// (0 or less: Play). A fade already running is cut off: its destination
  /// becomes the source.
  void CrossFadeInFixedTime(std::string_view stateName, float seconds);

  /// The current state on `layer` (only 0 exists; other layers report an
  /// empty info). Before the controller is first used, the default state.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The state being faded to; an empty info when no fade runs.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  /// Advances by `deltaSeconds` of game time and writes the pose (the
  /// animation system calls this; tests may too).
  void Advance(float deltaSeconds);
  /// Looks the animated child objects up again (after the tree changed).
  void Rebind();
  /// Compiles the controller now, for an object built inactive whose tree is
  /// complete (a scene's build): otherwise its first activation, in play,
  /// compiles it.
  void Prepare() { EnsureBound(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class Property : std::uint8_t { Sprite, LocalPosition, LocalScale, Color, Active };
  struct Binding {
    Property property;
    std::string path;
    Ref<GameObject> target;
    Ref<SpriteRenderer> renderer;
    Vector3 vectorAtFadeStart{0, 0, 0};
    Color colorAtFadeStart;
    // Colour setters cannot be read back; the fade starts from what was written last.
    Color lastColor;
  };
  struct CompiledCondition {
    int parameter;
    bool equals;
  };
  struct CompiledTransition {
    int from;  // -1: any state
    int to;
    std::vector<CompiledCondition> conditions;
    const AnimatorTransition* source;
  };
  struct CompiledState {
    float length;
    std::int32_t fullPathHash;
    std::int32_t shortNameHash;
    /// Per binding: index of the track in the clip's list of that kind, or -1.
    std::vector<int> trackOfBinding;
  };
  struct Playing {
    int state = -1;
    float time = 0;  // seconds in the state
  };

  bool EnsureBound();
  void Compile();
  void ResetToDefault();
  void StartFade(int to, float seconds);
  void EvaluateTransitions();
  bool ConditionsHold(const CompiledTransition& t) const;
  AnimatorStateInfo Info(const Playing& p) const;
  float NormalizedTime(const Playing& p) const;
  void ApplyPose();
  void SnapshotForFade();
  float ClipTime(const Playing& p) const;
  GameObject* FindPath(const std::string& path) const;

  std::shared_ptr<const AnimatorController> bound_;
  std::vector<CompiledState> states_;
  std::vector<CompiledTransition> transitions_;
  std::vector<Binding> bindings_;
  std::vector<std::uint8_t> values_;  // per parameter: bool value or trigger set
  Playing current_;
  Playing next_;
  float fadeDuration_ = 0;
  float fadeElapsed_ = 0;
  bool wasDisabled_ = false;
};

}  // namespace updraft
