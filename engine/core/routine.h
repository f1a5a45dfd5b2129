#pragma once
// Routines that run across frames, as C++20 coroutines owned by a behaviour:
//
//   Routine Blink() {
//     co_await WaitForSeconds{1.0f};   // game time: a time scale of 0 holds it
//     renderer->SetEnabled(false);
//     co_await NextFrame{};
//   }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait, then resumes in the routine
// phase of later frames (after every per-frame hook). It ends when its body
// returns, when its behaviour's object is deactivated or destroyed, or when
// stopped. Waits are counted from the frame that suspends: even a zero wait
// resumes on the next frame at the earliest.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/coroutine.h"

namespace updraft {

class Behaviour;

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, GameTime, RealTime, Until };
  Kind kind = Kind::NextFrame;
  int frame = 0;          // the frame in which the routine suspended
  double until = 0;       // deadline on the chosen clock
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Behaviour* owner = nullptr;
    bool stopped = false;
    bool running = false;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from a fixed arena kept for the process (the heap only
    // once it is full), so starting a routine in play allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Hands the coroutine over; the caller owns it from now on.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

/// Identifies a started routine, for StopCoroutine. Stale ids are ignored.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

namespace detail {
/// Records the wait on the routine's promise; the world resumes it when due.
void SuspendRoutine(Routine::Handle h, RoutineWait::Kind kind, double seconds, std::function<bool()> predicate);
}  // namespace detail

/// Resumes on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, RoutineWait::Kind::NextFrame, 0, nullptr); }
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of game time have passed (the time scale slows and stops it).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, RoutineWait::Kind::GameTime, seconds, nullptr); }
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, RoutineWait::Kind::RealTime, seconds, nullptr); }
  void await_resume() const noexcept {}
};

/// Resumes in the first routine phase, from the next frame on, in which `predicate` is true.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, RoutineWait::Kind::Until, 0, predicate); }
  void await_resume() const noexcept {}
};

}  // namespace updraft
