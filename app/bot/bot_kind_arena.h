#pragma once
// Memory for the level kinds the bot's log of lives lists (app/bot/bot.h),
// taken once up front, so that noting a kind in play allocates nothing.
#include <cstddef>
#include <memory>

namespace updraft {

/// Room for the level kinds of the bot's lives, taken once up front and
/// handed out in order, never given back (a life's list only grows); the
/// heap once it is used up. (Not std::pmr: the browser's library lacks it.)
class BotKindArena {
 public:
  explicit BotKindArena(std::size_t bytes) : block_(new std::byte[bytes]), size_(bytes) {}
  /// `bytes` aligned to `align` from the block; nullptr when it is used up.
  void* Take(std::size_t bytes, std::size_t align) {
    const std::size_t at = (used_ + align - 1) / align * align;
    if (at > size_ || bytes > size_ - at) return nullptr;
    used_ = at + bytes;
    return block_.get() + at;
  }
  bool Owns(const void* p) const {
    const auto* b = static_cast<const std::byte*>(p);
    return b >= block_.get() && b < block_.get() + size_;
  }

 private:
  std::unique_ptr<std::byte[]> block_;
  std::size_t size_;
  std::size_t used_ = 0;
};

/// Allocates from a BotKindArena, or the heap without one. A copy of a list
/// takes the heap, so it may outlive the bot.
template <class T>
struct BotKindAllocator {
  using value_type = T;
  BotKindArena* arena = nullptr;

  BotKindAllocator() = default;
  explicit BotKindAllocator(BotKindArena* a) : arena(a) {}
  template <class U>
  BotKindAllocator(const BotKindAllocator<U>& other) : arena(other.arena) {}

  T* allocate(std::size_t n) {
    if (arena)
      if (void* p = arena->Take(n * sizeof(T), alignof(T))) return static_cast<T*>(p);
    return std::allocator<T>{}.allocate(n);
  }
  void deallocate(T* p, std::size_t n) {
    if (arena && arena->Owns(p)) return;
    std::allocator<T>{}.deallocate(p, n);
  }
  BotKindAllocator select_on_container_copy_construction() const { return {}; }
  friend bool operator==(const BotKindAllocator& a, const BotKindAllocator& b) { return a.arena == b.arena; }
};

}  // namespace updraft
