#include "platform/engine/ToChars.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <limits>
#include <string>

namespace {

// Each value laid out by ShortestDecimal and by the standard library's own to_chars (this
// build's has one): the same characters, where the choice between the fixed and the scientific
// layout is closest (ties, the smallest and largest doubles, long runs of zeros).
TEST(ShortestDecimal, LaysOutDigitsAsTheStandardLibraryDoes) {
    const double values[] = {
        0.0, -0.0, 1.0, 10.0, 2.5, 0.1, -35.5, 100.0, 1000.0, 10000.0, 100000.0, 123456.0, 1e15, 1e16, 1.25e17,
        0.001, 0.0001, 0.00012, 1.5e-7, 0.30000000000000004, 123456789012.5, 9007199254740993.0,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), -1e-300, 4.2e100};
    for (const double value : values) {
        std::array<char, 64> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        EXPECT_EQ(platform::ShortestDecimal(value), std::string(buffer.data(), result.ptr)) << value;
    }
}

}  // namespace
