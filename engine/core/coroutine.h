#pragma once
// The one place that includes the coroutine header: the browser toolchain's
// library still ships it as <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace updraft::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace updraft::coro
#else
#include <experimental/coroutine>
namespace updraft::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace updraft::coro
#endif
