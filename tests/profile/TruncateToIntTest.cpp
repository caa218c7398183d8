/*
 * Checks the conversion from double to int: the fraction is dropped, values out of range stop at
 * the limits, and NaN becomes 0.
 */
#include "profile/SaturatingMath.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(TruncateToInt, TruncatesTowardZeroAndSticksAtTheLimits) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        double value;
        int whole;
    };
    // Dropping the fraction is not rounding down: -2.7 gives -2, not -3.
    for (const Case& c : {Case{93.4, 93}, Case{-2.7, -2}, Case{-0.4, 0}, Case{0.0, 0}, Case{2147483647.9, kMax},
                          Case{1e20, kMax}, Case{-1e20, kMin}, Case{std::numeric_limits<double>::infinity(), kMax},
                          Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        EXPECT_EQ(TruncateToInt(c.value), c.whole) << c.value;
    }
}

}  // namespace
