#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Profile values are 32-bit signed integers. Sums and differences that would leave that range
// stick at its nearest limit instead of overflowing (which would be undefined behaviour): a
// balance, a counter or a lifetime total can reach INT_MAX or INT_MIN but never wrap around.

[[nodiscard]] constexpr int SaturateToInt(std::int64_t value) {
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    return static_cast<int>(value < kMin ? kMin : (value > kMax ? kMax : value));
}

[[nodiscard]] constexpr int SaturatingAdd(int current, int amount) {
    return SaturateToInt(std::int64_t{current} + amount);
}

[[nodiscard]] constexpr int SaturatingSubtract(int current, int amount) {
    return SaturateToInt(std::int64_t{current} - amount);
}

// Float figures (seconds, hit points, percentages) become whole numbers by truncation toward
// zero. A value outside the 32-bit range sticks at its nearest limit and NaN counts as 0, so
// that the conversion is always defined.
[[nodiscard]] inline int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    if (value <= kMin) return std::numeric_limits<int>::min();
    if (value >= kMax) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}
