#pragma once

// The coroutine library's two names the engine's routines use, from <coroutine> where the
// standard library has it, else from <experimental/coroutine> (libc++ 14, the browser build's).
#if __has_include(<coroutine>)
#include <coroutine>

namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace platform::coro
#else
#include <experimental/coroutine>

// clang 14 finds the promise through std::experimental there and warns that it will stop doing
// so; this header is where that is taken care of, so the warning is off for the rest of the file.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"

namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace platform::coro
#endif
