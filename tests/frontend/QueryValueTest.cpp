// Query values escaped into outside addresses.
#include "frontend/QueryValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The expected values leave letters, digits and - . _ ~ as they are and turn all other bytes into
// a percent sign with two upper-case hex digits. The accented letter is two UTF-8 bytes, so it
// becomes two escapes.
TEST(QueryValue, EverythingOutsideTheUnreservedCharactersIsPercentEncoded) {
    struct Case {
        std::string value, escaped;
    };
    const std::vector<Case> cases = {
        {"com.fpsgame.shooter", "com.fpsgame.shooter"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"&=?#/+%", "%26%3D%3F%23%2F%2B%25"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {std::string("nul\0x", 5), "nul%00x"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeQueryValue(c.value), c.escaped) << c.value;
}

TEST(QueryValue, TheValueJoinsTheAddresssQueryBeforeAnyFragment) {
    struct Case {
        std::string address, result;
    };
    // The separator is ? without a query, & after an existing pair, and nothing where a ? or &
    // already stands.
    const std::vector<Case> cases = {
        {"https://s.example.com/details", "https://s.example.com/details?id=a%26b"},
        {"https://s.example.com/details?hl=en", "https://s.example.com/details?hl=en&id=a%26b"},
        {"https://s.example.com/details?", "https://s.example.com/details?id=a%26b"},
        {"https://s.example.com/details?hl=en&", "https://s.example.com/details?hl=en&id=a%26b"},
        {"https://s.example.com/details#top", "https://s.example.com/details?id=a%26b#top"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithQueryValue(c.address, "id", "a&b"), c.result) << c.address;
}

}  // namespace
