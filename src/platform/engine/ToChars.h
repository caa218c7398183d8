#pragma once

#include <cmath>
#include <cstddef>
#include <string>

#include <fmt/format.h>

namespace platform {

// The shortest text that reads back as the same double, laid out as std::to_chars(first, last,
// value) lays it out: fixed or scientific, whichever is shorter, fixed on a tie ("10", "0.1",
// "1e+05", "1.5e-07"). libc++ 14 (the browser build's) has no floating-point to_chars; fmt finds
// the same shortest digits but chooses between the two layouts differently, so its digits are
// laid out here.
inline std::string ShortestDecimal(double value) {
    if (!std::isfinite(value)) return fmt::format("{}", value);
    std::string text = fmt::format("{}", std::fabs(value));
    const std::string sign = std::signbit(value) ? "-" : "";
    // The digits without a point, and the power of ten of the first of them.
    std::string digits;
    int exponent = 0;
    const std::size_t e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const std::size_t whole = point == std::string::npos ? mantissa.size() : point;
    for (char c : mantissa) {
        if (c != '.') digits += c;
    }
    exponent = static_cast<int>(whole) - 1 + (e == std::string::npos ? 0 : std::stoi(text.substr(e + 1)));
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return sign + "0";
    exponent -= static_cast<int>(first);
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);

    const int count = static_cast<int>(digits.size());
    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
        fixed = digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    scientific += fmt::format("e{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

}  // namespace platform
