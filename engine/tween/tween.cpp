/*
 * Every call first resolves the handle through its Tweens owner, which compares generations, so a
 * handle to a reused slot reaches nothing. Setters then write straight into the pooled entry, and
 * Tweens::LateFrame picks the new settings up at its next advance. Queries on a dead handle fall
 * back to zero or false.
 */
#include "engine/tween/tween.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace updraft {

bool Tween::IsActive() const { return owner_ && owner_->Resolve(*this); }

Tween& Tween::SetEase(Ease ease) {
  if (auto* e = owner_ ? owner_->Resolve(*this) : nullptr) e->ease = ease;
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (auto* e = owner_ ? owner_->Resolve(*this) : nullptr) e->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto* e = owner_ ? owner_->Resolve(*this) : nullptr; e && !e->started) {
    e->delay = seconds > 0 ? seconds : 0;
    e->elapsed = 0;
    // The wait starts now: no advance in the frame of the call.
    e->createdFrame = owner_->world_.time().frameCount();
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* e = owner_ ? owner_->Resolve(*this) : nullptr) {
    // Zero becomes one pass and a negative count becomes -1, so LateFrame can test loops > 0 to
    // find finite tweens.
    e->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    e->loopType = type;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  // A delayed call keeps its own function in onComplete, so storing fn there would replace the
  // scheduled action.
  if (auto* e = owner_ ? owner_->Resolve(*this) : nullptr; e && e->kind != Tweens::Kind::Call)
    e->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill() {
  if (owner_ && owner_->Resolve(*this)) owner_->Release(index_);
}

float Tween::duration() const {
  auto* e = owner_ ? owner_->Resolve(*this) : nullptr;
  return e ? e->duration : 0;
}

float Tween::delay() const {
  auto* e = owner_ ? owner_->Resolve(*this) : nullptr;
  return e ? static_cast<float>(e->delay) : 0;
}

int Tween::loops() const {
  auto* e = owner_ ? owner_->Resolve(*this) : nullptr;
  return e ? e->loops : 0;
}

bool Tween::unscaledTime() const {
  auto* e = owner_ ? owner_->Resolve(*this) : nullptr;
  return e && e->unscaled;
}

}  // namespace updraft
