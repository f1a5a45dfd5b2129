#include "engine/tween/tweens.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {
// Frame deltas are floats summed in double; a microsecond absorbs their rounding
// so that 12 frames of 1/60 s count as 0.2 s.
constexpr double kTimeEpsilon = 1e-6;

Vector3 LerpVector(const Vector3& a, const Vector3& b, float w) { return a + (b - a) * w; }
}  // namespace FILE_LOCAL
}  // namespace

Tweens& Tweens::Of(World& world) {
  return world.GetOrAddSystem<Tweens>(world);
}

Tweens::Tweens(World& world) : world_(world) {
  // Entries and sequences for the tweens of a few pages at once, made up
  // front: tweening in play allocates nothing until more run together.
  constexpr std::uint32_t kEntries = 32, kSequences = 8;
  slots_.reserve(64);
  active_.reserve(64);
  free_.reserve(64);
  pendingFree_.reserve(64);
  for (std::uint32_t i = 0; i < kEntries; ++i) slots_.push_back(std::make_unique<Entry>());
  // Filled from high to low, so the first tween takes slot 0 from the back.
  for (std::uint32_t i = kEntries; i-- > 0;) free_.push_back(i);
  sequences_.reserve(2 * kSequences);
  for (std::uint32_t i = 0; i < kSequences; ++i) {
    sequences_.push_back(std::make_shared<Sequence::State>());
    sequences_.back()->entries.reserve(8);
  }
}

Tweens::~Tweens() = default;

Tween Tweens::Make(Kind kind, GameObject* object, const Vector3& to, float duration) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<Entry>());
  }
  Entry& e = *slots_[index];
  // The generation survives the reset; if it went back to 1, old handles could match the new
  // tween.
  std::uint32_t generation = e.generation;
  e = Entry{};
  e.generation = generation;
  e.alive = true;
  e.kind = kind;
  e.object = object;
  // Tells a tween made without an object from one whose object is gone, since e.object is empty in
  // both cases.
  e.hasOwner = object != nullptr;
  e.to = to;
  e.duration = duration > 0 ? duration : 0;
  e.createdFrame = world_.time().frameCount();
  active_.push_back({index, generation});
  ++liveCount_;
  return Tween(this, index, generation);
}

Tweens::Entry* Tweens::Resolve(const Tween& tween) const {
  if (tween.owner_ != this || tween.index_ >= slots_.size()) return nullptr;
  Entry* e = slots_[tween.index_].get();
  return e->alive && e->generation == tween.generation_ ? e : nullptr;
}

void Tweens::Release(std::uint32_t index) {
  Entry& e = *slots_[index];
  // A second release would list the slot as free twice and hand it to two tweens.
  if (!e.alive) return;
  e.alive = false;
  ++e.generation;
  e.object.Reset();
  --liveCount_;
  // A setter runs in place inside its entry and may kill its own tween, so the functions must
  // outlive the call.
  if (advancing_) {
    pendingFree_.push_back(index);
  } else {
    // Drop the captured state now; nothing of this entry is running.
    e.setter = nullptr;
    e.onComplete = nullptr;
    free_.push_back(index);
  }
}

Tween Tweens::ScaleTo(GameObject& object, float to, float duration) {
  return ScaleTo(object, Vector3(to, to, to), duration);
}

Tween Tweens::ScaleTo(GameObject& object, const Vector3& to, float duration) {
  return Of(object.world()).Make(Kind::Scale, &object, to, duration);
}

Tween Tweens::MoveLocalTo(GameObject& object, const Vector3& to, float duration) {
  return Of(object.world()).Make(Kind::LocalPosition, &object, to, duration);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> setter, GameObject* owner) {
  Tween t = Make(Kind::Float, owner, Vector3(to, 0, 0), duration);
  Entry& e = *Resolve(t);
  // Both ends travel in the x components. LateFrame reads a start value only for scale and
  // position, so this one must be set here.
  e.from = Vector3(from, 0, 0);
  e.setter = std::move(setter);
  return t;
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
  Tween t = Make(Kind::Call, nullptr, Vector3(0, 0, 0), 0);
  Entry& e = *Resolve(t);
  e.delay = seconds > 0 ? seconds : 0;
  e.unscaled = unscaled;
  e.onComplete = std::move(fn);
  return t;
}

Sequence Tweens::CreateSequence() {
  // A state no sequence holds any more is reused, its list's room kept.
  for (const std::shared_ptr<Sequence::State>& s : sequences_)
    if (s.use_count() == 1) {
      // A count of 1 is the pool's own pointer. Clearing the list drops handles only; tweens of
      // the former sequence keep running.
      s->owner = this;
      s->total = 0;
      s->entries.clear();
      return Sequence(s);
    }
  auto state = std::make_shared<Sequence::State>();
  state->owner = this;
  sequences_.push_back(state);
  return Sequence(std::move(state));
}

void Tweens::KillTweensOf(const GameObject& object) {
  for (const ActiveRef& ref : active_) {
    Entry& e = *slots_[ref.index];
    // Release leaves active_ unchanged, so the loop's iterators stay valid. Float tweens owned by
    // the object match as well.
    if (e.alive && e.generation == ref.generation && e.hasOwner && e.object.handle() == object.handle())
      Release(ref.index);
  }
}

bool Tweens::Apply(Entry& e, double t) {
  // Kept for a duration of 0, which cannot be divided by: an endless tween of no length reads its
  // curve's end every frame.
  float fraction = 1;
  bool backward = false;
  if (e.duration > 0) {
    // With a duration of 0.5 s and t = 0.8, passes is 1.6, so pass is 1 and fraction 0.6. Under
    // PingPong the odd pass runs backward and the curve is read at 0.4.
    double passes = t / e.duration;
    double pass = std::floor(passes);
    fraction = static_cast<float>(passes - pass);
    backward = e.loopType == LoopType::PingPong && static_cast<long long>(pass) % 2 == 1;
  }
  return Write(e, Evaluate(e.ease, backward ? 1.0f - fraction : fraction));
}

bool Tweens::Write(Entry& e, float w) {
  switch (e.kind) {
    case Kind::Scale:
    case Kind::LocalPosition: {
      GameObject* object = e.object.Get();
      if (!object) return false;
      Vector3 v = FILE_LOCAL::LerpVector(e.from, e.to, w);
      if (e.kind == Kind::Scale) object->transform().SetLocalScale(v);
      else object->transform().SetLocalPosition(v);
      return true;
    }
    case Kind::Float:
      if (e.hasOwner && !e.object) return false;
      if (e.setter) e.setter(e.from.x + (e.to.x - e.from.x) * w);
      return true;
    case Kind::Call:
      return true;
  }
  return true;
}

void Tweens::LateFrame(World& world) {
  const int frame = world.time().frameCount();
  const double gameDelta = world.time().deltaTime();
  const double realDelta = world.time().unscaledDeltaTime();
  advancing_ = true;
  // Index loop: callbacks may append to active_.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    const ActiveRef ref = active_[i];
    Entry* e = slots_[ref.index].get();
    if (!e->alive || e->generation != ref.generation || e->createdFrame == frame) continue;
    if (e->hasOwner && !e->object) {
      Release(ref.index);
      continue;
    }
    e->elapsed += e->unscaled ? realDelta : gameDelta;
    if (e->elapsed + FILE_LOCAL::kTimeEpsilon < e->delay) continue;
    double t = e->elapsed - e->delay;
    if (t < 0) t = 0;

    if (e->kind == Kind::Call) {
      std::function<void()> fn = std::move(e->onComplete);
      Release(ref.index);
      if (fn) fn();
      continue;
    }
    if (!e->started) {
      e->started = true;
      if (GameObject* object = e->object.Get()) {
        if (e->kind == Kind::Scale) e->from = object->transform().localScale();
        else if (e->kind == Kind::LocalPosition) e->from = object->transform().localPosition();
      }
    }
    if (e->loops > 0 && t + FILE_LOCAL::kTimeEpsilon >= static_cast<double>(e->duration) * e->loops) {
      // Land exactly on the last pass's end (a whole pass would wrap to its start).
      bool endsAtStart = e->loopType == LoopType::PingPong && e->loops % 2 == 0;
      bool alive = Write(*e, Evaluate(e->ease, endsAtStart ? 0.0f : 1.0f));
      std::function<void()> fn = alive ? std::move(e->onComplete) : nullptr;
      Release(ref.index);
      if (fn) fn();
      continue;
    }
    if (!Apply(*e, t)) Release(ref.index);
  }
  advancing_ = false;

  std::size_t kept = 0;
  for (const ActiveRef& ref : active_) {
    const Entry& e = *slots_[ref.index];
    if (e.alive && e.generation == ref.generation) active_[kept++] = ref;
  }
  active_.resize(kept);
  for (std::uint32_t index : pendingFree_) {
    Entry& e = *slots_[index];
    e.setter = nullptr;
    e.onComplete = nullptr;
    free_.push_back(index);
  }
  pendingFree_.clear();
}

}  // namespace updraft
