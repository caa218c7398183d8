#include "platform/engine/FromChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>

namespace {

// Each text read by FromChars and by the standard library's own from_chars (this build's has
// one): the same error, the same stop and bit for bit the same value, or the value untouched.
template <class T>
void ExpectAsStandard(const std::string& text) {
    T ours = T(7), theirs = T(7);
    const char* end = text.data() + text.size();
    const auto a = platform::FromChars(text.data(), end, ours);
    const auto b = std::from_chars(text.data(), end, theirs);
    EXPECT_EQ(a.ec, b.ec) << text;
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << text;
    EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof(T)), 0) << text << ": " << ours << " vs " << theirs;
}

TEST(FromChars, ReadsDecimalsAsTheStandardLibraryDoes) {
    const char* texts[] = {
        "0", "-0", "0.1", "2.5", "35.5", "1e3", "1E-3", "-12.75e+2", "123456789012345678901234567890",
        "0.30000000000000004", "1.7976931348623157e308", "4.9e-324", "1.5e-45", "3.4028235e38",
        // Out of range: too large for the type, or too small to be anything but zero.
        "1e400", "-1e400", "1.7976931348623159e308", "3.4028236e38", "1e39", "1e-400", "-2.4e-324", "1e-46",
        // Zero written long is zero, not an underflow.
        "0.000e-999", "0e500",
        // Spelled values, and text that is not (all of) a number.
        "inf", "-inf", "infinity", "INF", "nan", "-nan", "2.5s", "1e", ".5", "5.", "", "-", "+1", "0x10", " 1",
        "e5", "--1",
    };
    for (const char* text : texts) {
        ExpectAsStandard<double>(text);
        ExpectAsStandard<float>(text);
    }
}

}  // namespace
