#pragma once

#include <cmath>
#include <limits>

// The level's float figures (seconds, hit points, minutes) become whole numbers by truncation
// toward zero. A value outside the 32-bit range sticks at its nearest limit and NaN counts as
// 0, so that the conversion is always defined.
[[nodiscard]] inline int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    if (value <= kMin) return std::numeric_limits<int>::min();
    if (value >= kMax) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}
