#include "engine/tween/sequence.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {
void WarnUnusable() { Log::Warning("Sequence: not made by Tweens::CreateSequence; append ignored"); }
}  // namespace FILE_LOCAL
}  // namespace

Sequence& Sequence::Append(Tween tween) {
  if (!state_) {
    FILE_LOCAL::WarnUnusable();
    return *this;
  }
  if (!tween.IsActive()) return *this;
  tween.SetDelay(state_->total);
  int passes = tween.loops() > 0 ? tween.loops() : 1;
  state_->total += tween.duration() * static_cast<float>(passes);
  state_->entries.push_back(tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!state_) {
    FILE_LOCAL::WarnUnusable();
    return *this;
  }
  if (seconds > 0) state_->total += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (!state_) {
    FILE_LOCAL::WarnUnusable();
    return *this;
  }
  state_->entries.push_back(state_->owner->DelayedCall(state_->total, std::move(fn), false));
  return *this;
}

void Sequence::Kill() {
  if (!state_) return;
  for (Tween& t : state_->entries) t.Kill();
  state_->entries.clear();
}

float Sequence::duration() const { return state_ ? state_->total : 0; }

}  // namespace updraft
