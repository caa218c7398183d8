#pragma once

#include <string>
#include <string_view>

namespace platform {

// The game's number formats.
// General float text: at most seven significant digits, no trailing zeros (35.5, 0, 126).
std::string FormatFloat(double value);
// Integers: plain decimal.
std::string FormatInt(long long value);
// A name as the messages quote it: "name".
std::string Quoted(std::string_view name);

}  // namespace platform
