// CompatCoroutine: the standard coroutine names for every compiler we build with. The browser's
// toolchain (clang 14 with its own libc++) ships them only as <experimental/coroutine>, where the
// compiler also looks for them; the names are brought into std so that code spells them one way.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
