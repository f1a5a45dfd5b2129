#pragma once
// The tween system: tweens of object values, delayed calls and sequences, on
// two clocks (game time, which the time scale slows and stops, and unscaled
// real time). It advances once per frame in the LateFrame phase at order 200,
// after LateUpdate and the camera rig, before rendering.
//
//   Tweens::ScaleTo(button, 0.9f, 0.1f).SetEase(Ease::OutQuad).SetUnscaledTime(true);
//   Sequence s = Tweens::Of(world).CreateSequence();
//   s.Append(Tweens::ScaleTo(button, 0.9f, 0.1f).SetUnscaledTime(true))
//    .Append(Tweens::ScaleTo(button, 1.0f, 0.1f).SetUnscaledTime(true))
//    .AppendCallback([] { /* 0.2 s of game time later */ });
//
// Timing: a tween's clock starts in the frame that makes it; its first
// advance is in the next frame, by that frame's delta. The start value is read
// when the delay is over (so a tween appended behind another starts from where
// the first one ended). A tween whose object is gone ends quietly. Values are
// written every frame while a tween runs; several tweens on one value all
// write, the one made last wins. Callbacks may make and kill tweens.
// Main thread only. Steady-state advancing allocates nothing; making a tween
// may grow the pool.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/math/types.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace updraft {

class GameObject;
class World;

class Tweens : public System {
 public:
  static constexpr int kOrder = 200;

  /// The world's tween system, added on first use.
  static Tweens& Of(World& world);

  explicit Tweens(World& world);
  ~Tweens() override;

  int order() const override { return kOrder; }
  void LateFrame(World& world) override;

  // ---- Tweens of an object (ended quietly when the object is destroyed) ---

  /// Local scale from its value at the start to (to, to, to) over `duration` seconds.
  static Tween ScaleTo(GameObject& object, float to, float duration);
  /// Local scale to `to` over `duration` seconds.
  static Tween ScaleTo(GameObject& object, const Vector3& to, float duration);
  /// Local position to `to` over `duration` seconds.
  static Tween MoveLocalTo(GameObject& object, const Vector3& to, float duration);

  // ---- Generic --------------------------------------------------------------

  /// Calls `setter` every frame with a value from `from` to `to` over
  /// `duration` seconds. With `owner` set, the tween ends quietly once that
  /// object is gone.
  Tween Float(float from, float to, float duration, std::function<void(float)> setter,
              GameObject* owner = nullptr);
  /// Runs `fn` once after `seconds` of game time (`unscaled`: real time).
  /// Kill the returned handle to cancel it.
  Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false);
  /// A new, empty sequence.
  Sequence CreateSequence();

  /// Kills every tween that targets `object`.
  void KillTweensOf(const GameObject& object);
  /// Tweens and delayed calls waiting or running.
  int activeCount() const { return liveCount_; }

 private:
  friend class Tween;
  friend class Sequence;

  enum class Kind : std::uint8_t { Scale, LocalPosition, Float, Call };
  struct Entry {
    std::uint32_t generation = 1;
    bool alive = false;
    bool started = false;
    bool hasOwner = false;
    bool unscaled = false;
    Kind kind = Kind::Call;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int createdFrame = 0;
    float duration = 0;
    double delay = 0;
    double elapsed = 0;  // on the tween's clock, since it was made or its delay last set
    Ref<GameObject> object;
    Vector3 from{0, 0, 0};
    Vector3 to{0, 0, 0};
    std::function<void(float)> setter;
    std::function<void()> onComplete;
  };

  Tween Make(Kind kind, GameObject* object, const Vector3& to, float duration);
  Entry* Resolve(const Tween& tween) const;
  void Release(std::uint32_t index);
  /// Writes the value `t` seconds after the first pass began; false when the target is gone.
  bool Apply(Entry& e, double t);
  /// Writes from + (to - from) × w; false when the target is gone.
  bool Write(Entry& e, float w);

  World& world_;
  std::vector<std::unique_ptr<Entry>> slots_;  // stable addresses: callbacks may add tweens
  std::vector<std::uint32_t> free_;
  // Slots freed while advancing are reused only afterwards, so a callback
  // never overwrites the entry whose function is running.
  std::vector<std::uint32_t> pendingFree_;
  struct ActiveRef {
    std::uint32_t index;
    std::uint32_t generation;
  };
  std::vector<ActiveRef> active_;  // in creation order; stale refs are skipped, then compacted
  std::vector<std::shared_ptr<Sequence::State>> sequences_;  // every sequence state made, for reuse
  int liveCount_ = 0;
  bool advancing_ = false;
};

}  // namespace updraft
