#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace updraft {

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the game goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace detail {

void SuspendRoutine(Routine::Handle h, RoutineWait::Kind kind, double seconds, std::function<bool()> predicate) {
  Routine::promise_type& p = h.promise();
  World& world = p.owner->world();
  p.wait.kind = kind;
  p.wait.frame = world.time().frameCount();
  p.wait.until = (kind == RoutineWait::Kind::RealTime ? world.time().unscaledTimeAsDouble() : world.time().timeAsDouble()) + seconds;
  p.wait.predicate = std::move(predicate);
}

}  // namespace detail
}  // namespace updraft
