#pragma once
// Generation-counted weak handles. A handle to an object or component
// resolves to nothing once that object is destroyed (by code or because its
// scene was unloaded); no raw pointer is kept across frames unguarded.
#include <cstdint>
#include <type_traits>

namespace updraft {

class Object;
class World;

/// Slot index plus generation; {0, 0} is the empty handle.
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

/// The process-wide table behind handles. Main thread only.
class HandleRegistry {
 public:
  /// Gives `object` a fresh slot.
  static Handle Acquire(Object* object);
  /// Frees the slot; every handle to it resolves to nothing from now on.
  /// Releasing a handle that is already released does nothing.
  static void Release(Handle handle);
  /// The live object behind `handle`, or nullptr.
  static Object* Resolve(Handle handle);
  /// True while the object `handle` was made for lives: one compare, no
  /// search. The empty handle is never live.
  static bool IsLive(Handle handle) { return generations_[handle.index] == handle.generation; }

 private:
  // Every slot's current generation, indexed by slot (slot 0 is never live).
  // Points at the table's storage, and moves with it when the table grows.
  static constexpr std::uint32_t kNoSlots[1] = {1};
  static inline const std::uint32_t* generations_ = kNoSlots;
};

/// Base of everything a handle can point at: game objects and components.
class Object {
 public:
  Object() : handle_(HandleRegistry::Acquire(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { HandleRegistry::Release(handle_); }

  Handle handle() const { return handle_; }

 private:
  friend class World;
  /// Ends every handle to this object ahead of its destructor, so that no
  /// Ref reaches a half-destroyed object while its parts are torn down.
  void ReleaseHandle() { HandleRegistry::Release(handle_); }

  Handle handle_;
};

/// A weak reference to a T that derives from Object: the target's pointer,
/// guarded by its handle. Reading it costs one generation compare; it reads
/// nullptr once the target is gone. Compare and test it like a pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}), target_(target) {}
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  /// The live target, or nullptr when it was destroyed or never set.
  T* Get() const { return HandleRegistry::IsLive(handle_) ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return HandleRegistry::IsLive(handle_); }
  void Reset() {
    handle_ = {};
    target_ = nullptr;
  }
  Handle handle() const { return handle_; }

  bool operator==(const Ref& other) const { return handle_ == other.handle_; }
  bool operator==(std::nullptr_t) const { return !HandleRegistry::IsLive(handle_); }

 private:
  Handle handle_;
  T* target_ = nullptr;
};

}  // namespace updraft
