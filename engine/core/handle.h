#pragma once
// Generation-counted weak handles. A handle to an object or component
// resolves to nothing once that object is destroyed (by code or because its
// scene was unloaded); no raw pointer is kept across frames.
#include <cstdint>
#include <type_traits>

namespace updraft {

class Object;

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
  static void Release(Handle handle);
  /// The live object behind `handle`, or nullptr.
  static Object* Resolve(Handle handle);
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
  Handle handle_;
};

/// A weak reference to a T that derives from Object. Resolves to nullptr once
/// the target is gone; compare and test it like a pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  /// The live target, or nullptr when it was destroyed or never set.
  T* Get() const {
    Object* o = HandleRegistry::Resolve(handle_);
    return o ? dynamic_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { handle_ = {}; }
  Handle handle() const { return handle_; }

  bool operator==(const Ref& other) const { return handle_ == other.handle_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  Handle handle_;
};

}  // namespace updraft
