/*
 * Keeps listeners in a list that stays fixed in size while it is being called. Additions made
 * during a call wait in a second list and removals only set a flag; when the outermost call ends,
 * Compact drops the dead entries and appends the waiting ones.
 */
#include "game/camera/parallax_camera_delegate.h"

#include <algorithm>

namespace updraft {

void ParallaxCameraDelegate::Add(Object& owner, Listener listener) {
  (invoking_ ? pending_ : entries_).push_back({Ref<Object>(owner), std::move(listener), false});
}

void ParallaxCameraDelegate::Remove(const Object& owner) {
  for (std::vector<Entry>* list : {&entries_, &pending_})
    for (Entry& e : *list)
      if (e.owner.handle() == owner.handle()) e.removed = true;
  // During a call the erase is left to Invoke, because it would shift entries under the running
  // loop.
  if (invoking_ == 0) Compact();
}

int ParallaxCameraDelegate::listenerCount() const {
  auto live = [](const Entry& e) { return !e.removed && e.listener && e.owner.Get(); };
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), live) +
                          std::count_if(pending_.begin(), pending_.end(), live));
}

void ParallaxCameraDelegate::Invoke(float deltaMovement) {
  // A counter rather than a flag: a listener that invokes again takes it from 1 to 2 and back to
  // 1, so the inner call does not compact.
  ++invoking_;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].removed && entries_[i].listener && entries_[i].owner.Get()) entries_[i].listener(deltaMovement);
  if (--invoking_ == 0) Compact();
}

void ParallaxCameraDelegate::Compact() {
  auto dead = [](const Entry& e) { return e.removed || !e.listener || !e.owner.Get(); };
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
  // Appended after the survivors, which preserves the order of addition.
  for (Entry& e : pending_)
    if (!dead(e)) entries_.push_back(std::move(e));
  pending_.clear();
}

}  // namespace updraft
