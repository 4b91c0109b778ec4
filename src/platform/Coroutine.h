#pragma once
// The one place that includes the coroutine header, so toolchains that still ship it
// under <experimental/> keep building.
#if __has_include(<coroutine>)
#include <coroutine>
namespace rollway::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace rollway::coro
#else
#include <experimental/coroutine>
namespace rollway::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace rollway::coro
#endif
