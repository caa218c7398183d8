/*
 * Checks that integer addition and subtraction stop at the int limits, by running both operations
 * on the same pairs of operands.
 */
#include "profile/SaturatingMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

struct MathCase {
    int current;
    int amount;
    int sum;
    int difference;
};

TEST(SaturatingMathTest, StopsAtTheInt32LimitsInsteadOfWrapping) {
    // Near misses stand beside real overflows: 200 - INT_MAX still fits, as INT_MIN + 201, while
    // 200 - INT_MIN does not and stops at INT_MAX.
    const std::vector<MathCase> cases = {
        {200, 10, 210, 190},
        {200, -500, -300, 700},
        {200, INT_MAX, INT_MAX, INT_MIN + 201},
        {200, INT_MIN, INT_MIN + 200, INT_MAX},
        {-200, INT_MAX, INT_MAX - 200, INT_MIN},
        {INT_MAX, 1, INT_MAX, INT_MAX - 1},
        {INT_MIN, -1, INT_MIN, INT_MIN + 1},
        {INT_MIN, 1, INT_MIN + 1, INT_MIN},
        {INT_MAX, INT_MAX, INT_MAX, 0},
        {INT_MIN, INT_MIN, INT_MIN, 0},
    };
    for (const MathCase& c : cases) {
        EXPECT_EQ(SaturatingAdd(c.current, c.amount), c.sum) << c.current << " + " << c.amount;
        EXPECT_EQ(SaturatingSubtract(c.current, c.amount), c.difference) << c.current << " - " << c.amount;
    }
}

}  // namespace
