#include "engine/app/stop_request.h"

#include <atomic>
#include <csignal>

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Lock-free, so the signal handler may set it.
std::atomic<bool> g_stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

#ifndef __EMSCRIPTEN__
extern "C" void UpdraftStopSignalHandler(int) { g_stopRequested.store(true, std::memory_order_relaxed); }
#endif

}  // namespace FILE_LOCAL
}  // namespace

void StopOnInterrupt() {
#ifndef __EMSCRIPTEN__
  struct sigaction action{};
  action.sa_handler = FILE_LOCAL::UpdraftStopSignalHandler;
  sigemptyset(&action.sa_mask);
  // Once only: a second signal finds the default action and ends the process.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
#endif
}

bool StopRequested() { return FILE_LOCAL::g_stopRequested.load(std::memory_order_relaxed); }
void RequestStop() { FILE_LOCAL::g_stopRequested.store(true, std::memory_order_relaxed); }
void ClearStopRequest() { FILE_LOCAL::g_stopRequested.store(false, std::memory_order_relaxed); }

}  // namespace updraft
