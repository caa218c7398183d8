/*
 * Turns a raw line of console input into words, and single words into checked numbers. The
 * constructor drops the comment, trims the ends and copies each word out of the text it keeps, and
 * Rest walks that same text by the same blank rule, so its count agrees with the word indexes. The
 * number readers rest on Decimal, which yields nothing for malformed text; each then applies its
 * own range and throws a ScriptError quoting the text.
 */
#include "play/ConsoleLine.h"

#include <optional>

#include <limits>

#include <cctype>

#include <charconv>

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "platform/engine/FromChars.h"
#include "play/ScriptError.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A '#' at the start of a line or after a blank starts a comment, so `#` may still appear
// inside a word (a colour, a name).
std::string_view StripComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    // A carriage return goes only at the ends, where a "\r\n" line ending leaves one; it does not
    // part words.
    auto trimmed = [](char c) { return IsBlank(c) || c == '\r'; };
    while (!text.empty() && trimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && trimmed(text.back())) text.remove_suffix(1);
    return text;
}

// The helpers return views into `raw`; text_ copies the result, so `raw` need not outlive this
// object.
ConsoleLine::ConsoleLine(std::string_view raw) : text_(TrimBlanks(StripComment(raw))) {
    std::size_t i = 0;
    while (i < text_.size()) {
        while (i < text_.size() && IsBlank(text_[i])) ++i;
        if (i >= text_.size()) break;
        std::size_t end = i;
        while (end < text_.size() && !IsBlank(text_[end])) ++end;
        words_.emplace_back(text_.substr(i, end - i));
        i = end;
    }
}

const std::string& ConsoleLine::Word(std::size_t i) const {
    // Static because a reference is returned and must stay valid after the call.
    static const std::string kNone;
    return i < words_.size() ? words_[i] : kNone;
}

std::string_view ConsoleLine::Rest(std::size_t count) const {
    // Cutting a view rather than text_ itself matters: std::string::substr would make a temporary,
    // and the returned view would dangle. The result points into text_.
    const std::string_view text = text_;
    std::size_t i = 0;
    // With count 1, "load /a/b c" stops at i = 4 and yields "/a/b c"; a count past the last word
    // yields nothing.
    for (std::size_t w = 0; w < count; ++w) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
    }
    return TrimBlanks(text.substr(std::min(i, text.size())));
}

namespace {

// The whole text as a decimal number of type T, or nothing.
template <class T>
std::optional<T> Decimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // FromChars reads decimal only (no "0x"), but takes "inf" and "nan" for floating types.
    for (const char c : text) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+')) {
            return std::nullopt;
        }
    }
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = platform::FromChars(text.data(), end, value);
    // A reading that stops early is refused, so "2e3" is a double but not a long long.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

double ParseNumber(const std::string& text, const char* what) {
    const std::optional<double> value = Decimal<double>(text);
    if (value && std::isfinite(*value)) return *value;
    throw ScriptError{fmt::format("{} must be a number, got \"{}\"", what, text)};
}

long long ParseCount(const std::string& text, const char* what) {
    const std::optional<long long> value = Decimal<long long>(text);
    if (value && *value >= 0) return *value;
    throw ScriptError{fmt::format("{} must be a whole number of 0 or more, got \"{}\"", what, text)};
}

int ParseIndex(const std::string& text, const char* what) {
    const std::optional<long long> value = Decimal<long long>(text);
    // Compared as long long before narrowing, so a value too large for int is refused, not
    // wrapped.
    if (value && *value >= 0 && *value <= std::numeric_limits<int>::max()) return static_cast<int>(*value);
    throw ScriptError{fmt::format("{} must be a whole number from 0 to {}, got \"{}\"", what,
                                  std::numeric_limits<int>::max(), text)};
}

double ParseSeconds(const std::string& text, const char* what) {
    const double value = ParseNumber(text, what);
    if (value >= 0.0 && value <= kMaxScriptSeconds) return value;
    throw ScriptError{fmt::format("{} must be 0 up to {} seconds (a day), got \"{}\"", what, kMaxScriptSeconds, text)};
}

long long ParseFrames(const std::string& text, const char* what) {
    const std::optional<long long> value = Decimal<long long>(text);
    // The limit is 24 * 60 * 60 * 60 = 5184000, itself accepted; 5184001 throws.
    if (value && *value >= 0 && *value <= kMaxScriptFrames) return *value;
    throw ScriptError{fmt::format("{} must be a whole number of 0 up to {} (a day of frames), got \"{}\"", what,
                                  kMaxScriptFrames, text)};
}
