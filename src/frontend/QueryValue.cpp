/*
 * Builds addresses with an added query pair. WithQueryValue splits off the fragment, picks the
 * separator and passes both key and value through EscapeQueryValue.
 */
#include "frontend/QueryValue.h"

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string EscapeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(value.size());
    for (const char ch : value) {
        // Without the cast a byte above 127 could be negative where char is signed, and its shift
        // would index outside kHex; 0xE9 becomes %E9.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            escaped += ch;
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        }
    }
    return escaped;
}

std::string WithQueryValue(std::string_view address, std::string_view key, std::string_view value) {
    const std::size_t hash = address.find('#');
    const std::string_view beforeFragment = address.substr(0, hash);
    // substr throws when started at npos, so an address without '#' gets an empty fragment.
    const std::string_view fragment = hash == std::string_view::npos ? std::string_view{} : address.substr(hash);
    std::string result(beforeFragment);
    if (beforeFragment.find('?') == std::string_view::npos) {
        result += '?';
    } else if (!result.ends_with('?') && !result.ends_with('&')) {
        result += '&';
    }
    result += EscapeQueryValue(key);
    result += '=';
    result += EscapeQueryValue(value);
    result += fragment;
    return result;
}
