#include "engine/anim/animator.h"

#include <cmath>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {

// Slack for summed float times, so that rounding does not delay the end of a fade or an exit time
// by a frame.
constexpr float kTimeEpsilon = 1e-6f;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

void UnknownName(const char* what, std::string_view name) {
  Log::Debug(std::string("Animator: no ") + what + " named \"" + std::string(name) + "\"");
}

}  // namespace FILE_LOCAL
}  // namespace

// 32-bit FNV-1a. The arithmetic is unsigned because it is meant to wrap, and the byte cast gives
// the same hash whether char is signed or not.
std::int32_t Animator::StringToHash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (char c : text) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

// Accepts the bare state name or the name with the layer and a dot in front, since Compile hashes
// both forms.
bool AnimatorStateInfo::IsName(std::string_view name) const {
  std::int32_t h = Animator::StringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}

// Compiling here, when the tree is complete, keeps the work out of the frame
// in which a pooled object is first taken out of its pool.
void Animator::Awake() { EnsureBound(); }

void Animator::OnEnable() {
  AnimationSystem::Of(world()).Add(*this);
  // An object that was disabled before, such as a pooled one, starts over with default parameters
  // and state. The first enable needs no reset, as binding has done it.
  if (wasDisabled_ && bound_) ResetToDefault();
}

void Animator::OnDisable() {
  AnimationSystem::Of(world()).Remove(*this);
  wasDisabled_ = true;
}

// Compares pointers only, so a change inside the same controller goes unnoticed. bound_ is set
// before Compile, which reads it. The result is false without a controller or without states.
bool Animator::EnsureBound() {
  if (controller != bound_) {
    bound_ = controller;
    Compile();
    ResetToDefault();
  }
  return bound_ && !states_.empty();
}

// For "Body/Ring" the first round finds "Body" and the second looks for "Ring" below it. Empty
// steps are skipped, an empty path gives the animator's own object, and a missing child ends the
// walk with nullptr.
GameObject* Animator::FindPath(const std::string& path) const {
  Transform* t = &gameObject().transform();
  std::size_t start = 0;
  while (t && start < path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) t = t->Find(path.substr(start, slash - start));
    start = slash + 1;
  }
  return t ? &t->gameObject() : nullptr;
}

void Animator::Compile() {
  states_.clear();
  transitions_.clear();
  bindings_.clear();
  values_.clear();
  current_ = {};
  next_ = {};
  if (!bound_) return;
  const AnimatorController& c = *bound_;

  // One binding stands for one property of one path, shared by all states. If two states both move
  // "Body", they get the same binding index, which lets ApplyPose blend the two tracks.
  auto bind = [this](Property property, const std::string& path) {
    for (std::size_t i = 0; i < bindings_.size(); ++i)
      if (bindings_[i].property == property && bindings_[i].path == path) return static_cast<int>(i);
    bindings_.push_back({property, path, {}, {}, {0, 0, 0}, {}, {}});
    return static_cast<int>(bindings_.size() - 1);
  };
  // First every binding, then each state's map over all of them.
  std::vector<std::vector<std::pair<int, int>>> trackMaps(c.states.size());
  for (std::size_t s = 0; s < c.states.size(); ++s) {
    const AnimationClip* clip = c.states[s].clip.get();
    if (!clip) continue;
    auto add = [&](Property property, const auto& tracks) {
      for (std::size_t i = 0; i < tracks.size(); ++i)
        trackMaps[s].push_back({bind(property, tracks[i].path), static_cast<int>(i)});
    };
    add(Property::Sprite, clip->sprites);
    add(Property::LocalPosition, clip->localPositions);
    add(Property::LocalScale, clip->localScales);
    add(Property::Color, clip->colors);
    add(Property::Active, clip->actives);
  }
  for (std::size_t s = 0; s < c.states.size(); ++s) {
    const AnimatorState& state = c.states[s];
    CompiledState cs;
    // A positive length on the state overrides the clip's. The value is cached, so keys added
    // later do not change it.
    cs.length = state.length > 0 ? state.length : (state.clip ? state.clip->length() : 0);
    cs.shortNameHash = StringToHash(state.name);
    cs.fullPathHash = StringToHash(std::string(kBaseLayer) + "." + state.name);
    // -1 marks a property that the state does not drive. The bindings must be complete by now, so
    // that every state's map has the same size.
    cs.trackOfBinding.assign(bindings_.size(), -1);
    for (auto [binding, track] : trackMaps[s]) cs.trackOfBinding[static_cast<std::size_t>(binding)] = track;
    states_.push_back(std::move(cs));
  }

  for (const AnimatorTransition& t : c.transitions) {
    CompiledTransition ct;
    ct.source = &t;
    // From here on -1 means any state. An unknown source name also gives a negative index, so it
    // has to be rejected below or it would match every state.
    ct.from = t.fromAnyState ? -1 : c.FindState(t.from);
    ct.to = c.FindState(t.to);
    bool ok = true;
    if (!t.fromAnyState && ct.from < 0) {
      Log::Error("Animator: transition from unknown state \"" + t.from + "\" on " + name());
      ok = false;
    }
    if (ct.to < 0) {
      Log::Error("Animator: transition to unknown state \"" + t.to + "\" on " + name());
      ok = false;
    }
    for (const AnimatorCondition& cond : t.conditions) {
      int p = c.FindParameter(cond.parameter);
      if (p < 0) {
        Log::Error("Animator: transition condition on unknown parameter \"" + cond.parameter + "\" on " + name());
        ok = false;
      }
      ct.conditions.push_back({p, cond.equals});
    }
    if (ok) transitions_.push_back(std::move(ct));
  }
  if (c.states.empty()) Log::Error("Animator: controller without states on " + name());
  Rebind();
}

// Looks the targets up once by path. A path without an object gets a null target, which ApplyPose
// skips; a child added later is not found until this runs again.
void Animator::Rebind() {
  for (Binding& b : bindings_) {
    GameObject* target = FindPath(b.path);
    b.target = target;
    b.renderer = target ? target->GetComponent<SpriteRenderer>() : nullptr;
    if (b.renderer) b.lastColor = b.renderer->color;
  }
}

void Animator::ResetToDefault() {
  if (!bound_) return;
  values_.assign(bound_->parameters.size(), 0);
  for (std::size_t i = 0; i < bound_->parameters.size(); ++i)
    if (bound_->parameters[i].type == AnimatorParameterType::Bool) values_[i] = bound_->parameters[i].defaultBool;
  // An empty name selects the first state, and an unknown one falls back to it after logging.
  int start = bound_->defaultState.empty() ? 0 : bound_->FindState(bound_->defaultState);
  if (start < 0) {
    Log::Error("Animator: unknown default state \"" + bound_->defaultState + "\" on " + name());
    start = 0;
  }
  current_ = {states_.empty() ? -1 : start, 0};
  next_ = {};
  fadeDuration_ = fadeElapsed_ = 0;
}

void Animator::SetBool(std::string_view paramName, bool value) {
  if (!EnsureBound()) return;
  int p = bound_->FindParameter(paramName);
  if (p < 0 || bound_->parameters[static_cast<std::size_t>(p)].type != AnimatorParameterType::Bool)
    return FILE_LOCAL::UnknownName("bool", paramName);
  values_[static_cast<std::size_t>(p)] = value;
}

// Does not bind, unlike the setters: until the current controller is bound, the answer comes from
// its default values.
bool Animator::GetBool(std::string_view paramName) const {
  if (!bound_ || bound_ != controller) {
    // Not bound yet: report the default.
    if (!controller) return false;
    int p = controller->FindParameter(paramName);
    return p >= 0 && controller->parameters[static_cast<std::size_t>(p)].defaultBool &&
           controller->parameters[static_cast<std::size_t>(p)].type == AnimatorParameterType::Bool;
  }
  int p = bound_->FindParameter(paramName);
  return p >= 0 && values_[static_cast<std::size_t>(p)] != 0;
}

void Animator::SetTrigger(std::string_view paramName) {
  if (!EnsureBound()) return;
  int p = bound_->FindParameter(paramName);
  if (p < 0 || bound_->parameters[static_cast<std::size_t>(p)].type != AnimatorParameterType::Trigger)
    return FILE_LOCAL::UnknownName("trigger", paramName);
  values_[static_cast<std::size_t>(p)] = 1;
}

void Animator::ResetTrigger(std::string_view paramName) {
  if (!EnsureBound()) return;
  int p = bound_->FindParameter(paramName);
  if (p < 0 || bound_->parameters[static_cast<std::size_t>(p)].type != AnimatorParameterType::Trigger)
    return FILE_LOCAL::UnknownName("trigger", paramName);
  values_[static_cast<std::size_t>(p)] = 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!EnsureBound()) return;
  int s = bound_->FindState(stateName);
  if (s < 0) return FILE_LOCAL::UnknownName("state", stateName);
  current_ = {s, normalizedTime * states_[static_cast<std::size_t>(s)].length};
  next_ = {};
  fadeDuration_ = fadeElapsed_ = 0;
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds) {
  if (!EnsureBound()) return;
  int s = bound_->FindState(stateName);
  if (s < 0) return FILE_LOCAL::UnknownName("state", stateName);
  StartFade(s, seconds);
}

// When a fade from A to B is interrupted by C, B becomes the source and A is dropped. A duration
// of zero or less switches at once, so next_ is set only together with a positive fadeDuration_.
void Animator::StartFade(int to, float seconds) {
  if (next_.state >= 0) current_ = next_;
  if (seconds <= 0) {
    current_ = {to, 0};
    next_ = {};
    fadeDuration_ = fadeElapsed_ = 0;
    return;
  }
  SnapshotForFade();
  next_ = {to, 0};
  fadeDuration_ = seconds;
  fadeElapsed_ = 0;
}

// Records where the objects stand now, as the starting point for properties that the destination
// drives and the source does not. Sprites and active flags step, so they need none. Without a
// renderer the colour cannot be read back, and the last one applied is used.
void Animator::SnapshotForFade() {
  for (Binding& b : bindings_) {
    GameObject* target = b.target.Get();
    if (!target) continue;
    if (b.property == Property::LocalPosition) b.vectorAtFadeStart = target->transform().localPosition();
    else if (b.property == Property::LocalScale) b.vectorAtFadeStart = target->transform().localScale();
    else if (b.property == Property::Color) b.colorAtFadeStart = b.renderer ? b.renderer->color : b.lastColor;
  }
}

// Not wrapped for loops: 5 s into a 2 s state is 2.5. A state without length counts as finished,
// so an exit time of up to 1 passes at once.
float Animator::NormalizedTime(const Playing& p) const {
  float length = states_[static_cast<std::size_t>(p.state)].length;
  return length > 0 ? p.time / length : 1.0f;
}

// With a 2 s state, 5 s becomes 1 s if it loops and stays at 2 s if not. The state's length is the
// limit here, so a longer state holds the clip's last keys for the rest.
float Animator::ClipTime(const Playing& p) const {
  const AnimatorState& s = bound_->states[static_cast<std::size_t>(p.state)];
  float length = states_[static_cast<std::size_t>(p.state)].length;
  if (length <= 0) return 0;
  if (s.loop) return std::fmod(p.time, length);
  return p.time < length ? p.time : length;
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
  AnimatorStateInfo info;
  if (p.state < 0) return info;
  const CompiledState& cs = states_[static_cast<std::size_t>(p.state)];
  const AnimatorState& s = bound_->states[static_cast<std::size_t>(p.state)];
  info.fullPathHash = cs.fullPathHash;
  info.shortNameHash = cs.shortNameHash;
  info.length = cs.length;
  info.normalizedTime = NormalizedTime(p);
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  // Binding is a cache of the controller; a query may fill it.
  if (layer != 0 || !const_cast<Animator*>(this)->EnsureBound()) return {};
  return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer != 0 || !const_cast<Animator*>(this)->EnsureBound()) return {};
  return Info(next_);
}

// A newly assigned controller that is not bound yet counts as not in transition.
bool Animator::IsInTransition(int layer) const { return layer == 0 && bound_ == controller && next_.state >= 0; }

// All conditions must hold, and an empty list passes. For a trigger only its being set matters;
// equals is ignored.
bool Animator::ConditionsHold(const CompiledTransition& t) const {
  for (const CompiledCondition& c : t.conditions) {
    bool value = values_[static_cast<std::size_t>(c.parameter)] != 0;
    if (bound_->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
      if (!value) return false;
    } else if (value != c.equals) {
      return false;
    }
  }
  return true;
}

void Animator::EvaluateTransitions() {
  const bool fading = next_.state >= 0;
  const Playing& from = fading ? next_ : current_;
  for (int pass = 0; pass < 2; ++pass) {
    for (const CompiledTransition& t : transitions_) {
      const AnimatorTransition& def = *t.source;
      if (pass == 0 ? t.from != -1 : t.from != from.state) continue;
      if (fading && !def.canInterrupt) continue;
      if (t.to == from.state && !def.canTransitionToSelf && t.from == -1) continue;
      if (def.hasExitTime && NormalizedTime(from) + FILE_LOCAL::kTimeEpsilon < def.exitTime) continue;
      if (!ConditionsHold(t)) continue;
      for (const CompiledCondition& c : t.conditions)
        if (bound_->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
          values_[static_cast<std::size_t>(c.parameter)] = 0;
      StartFade(t.to, def.duration);
      return;
    }
  }
}

void Animator::Advance(float deltaSeconds) {
  if (!EnsureBound() || current_.state < 0) return;
  const float d = deltaSeconds * speed;
  current_.time += d * bound_->states[static_cast<std::size_t>(current_.state)].speed;
  if (next_.state >= 0) {
    next_.time += d * bound_->states[static_cast<std::size_t>(next_.state)].speed;
    fadeElapsed_ += d;
    if (fadeElapsed_ + FILE_LOCAL::kTimeEpsilon >= fadeDuration_) {
      current_ = next_;
      next_ = {};
      fadeDuration_ = fadeElapsed_ = 0;
    }
  }
  EvaluateTransitions();
  ApplyPose();
}

void Animator::ApplyPose() {
  const bool fading = next_.state >= 0;
  const AnimationClip* srcClip = bound_->states[static_cast<std::size_t>(current_.state)].clip.get();
  const AnimationClip* dstClip = fading ? bound_->states[static_cast<std::size_t>(next_.state)].clip.get() : nullptr;
  if (!srcClip && !dstClip) return;
  const CompiledState& src = states_[static_cast<std::size_t>(current_.state)];
  const CompiledState* dst = fading ? &states_[static_cast<std::size_t>(next_.state)] : nullptr;
  const float w = fading ? FILE_LOCAL::Clamp01(fadeElapsed_ / fadeDuration_) : 0;
  const float ts = ClipTime(current_);
  const float td = fading ? ClipTime(next_) : 0;

  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const int si = srcClip ? src.trackOfBinding[i] : -1;
    const int di = dstClip ? dst->trackOfBinding[i] : -1;
    if (si < 0 && di < 0) continue;
    Binding& b = bindings_[i];
    GameObject* target = b.target.Get();
    if (!target) continue;
    // Stepped values switch to the destination half way through a fade.
    const bool stepDst = di >= 0 && (si < 0 || w >= 0.5f);
    switch (b.property) {
      case Property::Sprite: {
        const auto& keys = stepDst ? dstClip->sprites[static_cast<std::size_t>(di)].keys
                                   : srcClip->sprites[static_cast<std::size_t>(si)].keys;
        SpriteRenderer* r = b.renderer.Get();
        if (keys.empty() || !r) break;
        const auto& sprite = keys[AnimationClip::StepIndex(keys, stepDst ? td : ts)].value;
        if (r->sprite != sprite) r->sprite = sprite;
        break;
      }
      case Property::Active: {
        const auto& keys = stepDst ? dstClip->actives[static_cast<std::size_t>(di)].keys
                                   : srcClip->actives[static_cast<std::size_t>(si)].keys;
        if (keys.empty()) break;
        bool v = keys[AnimationClip::StepIndex(keys, stepDst ? td : ts)].value;
        if (target->activeSelf() != v) target->SetActive(v);
        break;
      }
      case Property::LocalPosition:
      case Property::LocalScale: {
        const bool position = b.property == Property::LocalPosition;
        const auto& srcTracks = position ? srcClip->localPositions : srcClip->localScales;
        Vector3 a = b.vectorAtFadeStart;
        if (si >= 0) {
          const auto& keys = srcTracks[static_cast<std::size_t>(si)].keys;
          if (!keys.empty()) a = AnimationClip::Sample(keys, ts);
        }
        Vector3 v = a;
        if (di >= 0) {
          const auto& keys = (position ? dstClip->localPositions : dstClip->localScales)[static_cast<std::size_t>(di)].keys;
          if (!keys.empty()) v = a + (AnimationClip::Sample(keys, td) - a) * w;
        }
        if (si >= 0 && di < 0 && srcTracks[static_cast<std::size_t>(si)].keys.empty()) break;
        if (position) target->transform().SetLocalPosition(v);
        else target->transform().SetLocalScale(v);
        break;
      }
      case Property::Color: {
        Color a = b.colorAtFadeStart;
        const AnimationClip::ColorTrack* srcTrack = si >= 0 ? &srcClip->colors[static_cast<std::size_t>(si)] : nullptr;
        const AnimationClip::ColorTrack* dstTrack = di >= 0 ? &dstClip->colors[static_cast<std::size_t>(di)] : nullptr;
        if (srcTrack && srcTrack->keys.empty()) srcTrack = nullptr;
        if (dstTrack && dstTrack->keys.empty()) dstTrack = nullptr;
        if (!srcTrack && !dstTrack) break;
        if (srcTrack) a = AnimationClip::Sample(srcTrack->keys, ts);
        Color c = dstTrack ? Color::Lerp(a, AnimationClip::Sample(dstTrack->keys, td), w) : a;
        const auto& setter = dstTrack ? dstTrack->setter : srcTrack->setter;
        if (setter) setter(*target, c);
        else if (SpriteRenderer* r = b.renderer.Get()) r->color = c;
        b.lastColor = c;
        break;
      }
    }
  }
}

}  // namespace updraft
