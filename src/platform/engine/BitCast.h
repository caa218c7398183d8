#pragma once

#include <type_traits>

namespace platform {

// The bits of `from` read as a To, as std::bit_cast does; libc++ 14 (the browser build's) has no
// std::bit_cast, and the compilers' built-in serves both builds.
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To BitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace platform
