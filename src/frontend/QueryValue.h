#pragma once

#include <string>
#include <string_view>

// Query values of outside addresses. A value goes into an address escaped: every byte outside
// the unreserved characters (letters, digits, '-', '.', '_', '~') is written as %XX, so that
// whatever the value holds ('&', '#', '=', spaces, non-ASCII) it stays one value of its key.

// "a b&c" -> "a%20b%26c"
[[nodiscard]] std::string EscapeQueryValue(std::string_view value);

// The address with key=value appended to its query: after '?' when it has no query yet, after
// '&' when it has one. A fragment ('#...') stays at the end.
[[nodiscard]] std::string WithQueryValue(std::string_view address, std::string_view key, std::string_view value);
