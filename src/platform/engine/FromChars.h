#pragma once

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

#include <fast_float/fast_float.h>

namespace platform {

// std::from_chars, for integers and for float and double alike. libc++ 14 (the browser build's)
// has no floating-point from_chars, so both builds read decimals with fast_float, which rounds
// exactly as the standard asks. Where fast_float would give an infinity for a finite number too
// large, or zero for a non-zero number too small, this reports result_out_of_range and leaves
// `value` as it was, as std::from_chars does.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) noexcept {
    if constexpr (std::is_integral_v<T>) {
        return std::from_chars(first, last, value);
    } else {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
        T read{};
        const auto result = fast_float::from_chars(first, last, read);
        if (result.ec != std::errc{}) return {result.ptr, result.ec};
        const char* digits = first + (*first == '-' ? 1 : 0);
        const bool spelledInfinity = *digits == 'i' || *digits == 'I';
        bool nonZeroDigit = false;
        for (const char* at = digits; at != result.ptr && *at != 'e' && *at != 'E'; ++at) {
            nonZeroDigit = nonZeroDigit || (*at >= '1' && *at <= '9');
        }
        if ((std::isinf(read) && !spelledInfinity) || (read == 0 && nonZeroDigit)) {
            return {result.ptr, std::errc::result_out_of_range};
        }
        value = read;
        return {result.ptr, std::errc{}};
    }
}

}  // namespace platform
