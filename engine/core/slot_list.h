#pragma once
// A list of pointers in which every item keeps its own index (its slot, -1
// while out), so joining and leaving cost O(1) and never search. Two ways
// out: Remove fills the gap with the last item (the order changes), for
// lists not walked while items leave; Vacate leaves a null in place, for
// lists walked in order while items leave, and Compact closes the gaps
// later, keeping the order.
//
// `SlotOf` is a function object giving an item's slot: int& (T&).
#include <algorithm>
#include <cstddef>
#include <vector>

namespace updraft {

template <class T, class SlotOf>
class SlotList {
 public:
  explicit SlotList(SlotOf slotOf = {}) : slotOf_(slotOf) {}

  /// Joins at the end; an item already in keeps its place.
  void Add(T& item) {
    int& slot = slotOf_(item);
    if (slot >= 0) return;
    slot = static_cast<int>(items_.size());
    items_.push_back(&item);
  }
  /// Leaves; the last item takes its place.
  void Remove(T& item) {
    int& slot = slotOf_(item);
    if (slot < 0) return;
    const auto at = static_cast<std::size_t>(slot);
    items_[at] = items_.back();
    slotOf_(*items_[at]) = slot;
    items_.pop_back();
    slot = -1;
  }
  /// Leaves a null where it was, until Compact.
  void Vacate(T& item) {
    int& slot = slotOf_(item);
    if (slot < 0) return;
    items_[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    holes_ = true;
  }
  /// Closes the gaps Vacate left, in order.
  void Compact() {
    if (!holes_) return;
    std::size_t out = 0;
    for (T* item : items_)
      if (item) {
        slotOf_(*item) = static_cast<int>(out);
        items_[out++] = item;
      }
    items_.resize(out);
    holes_ = false;
  }
  /// Empties the list; the items' slots are left to the caller.
  void Clear() {
    items_.clear();
    holes_ = false;
  }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  /// Null where an item was vacated.
  T* operator[](std::size_t i) const { return items_[i]; }
  typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
  typename std::vector<T*>::const_iterator end() const { return items_.end(); }
  void Reserve(std::size_t n) { items_.reserve(n); }
  /// Room for `n` items, growing by at least doubling (so calling it for
  /// every new member costs amortised O(1)).
  void MakeRoom(std::size_t n) {
    if (items_.capacity() < n) items_.reserve(std::max(n, 2 * items_.capacity()));
  }

 private:
  std::vector<T*> items_;
  SlotOf slotOf_;
  bool holes_ = false;
};

}  // namespace updraft
