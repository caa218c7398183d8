#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One line of console input, its comment and surrounding blanks removed, split into words at
// blanks. The text is kept as written so a command can take the rest of the line whole (an
// address may hold blanks: `/Player/FPS Player`).
class ConsoleLine {
public:
    explicit ConsoleLine(std::string_view raw);

    [[nodiscard]] bool Empty() const { return words_.empty(); }
    [[nodiscard]] std::string_view Text() const { return text_; }
    [[nodiscard]] const std::vector<std::string>& Words() const { return words_; }
    [[nodiscard]] std::size_t Size() const { return words_.size(); }
    // Word i, or "" past the last one.
    [[nodiscard]] const std::string& Word(std::size_t i) const;
    // Everything after the first `count` words, as written, trimmed.
    [[nodiscard]] std::string_view Rest(std::size_t count) const;

private:
    std::string text_;
    std::vector<std::string> words_;
};

// `text` without blanks, tabs or carriage returns at either end.
[[nodiscard]] std::string_view TrimBlanks(std::string_view text);
// The longest a line may run the game for: a day of game time (a script meaning more is wrong).
inline constexpr double kMaxScriptSeconds = 24.0 * 60.0 * 60.0;
inline constexpr long long kMaxScriptFrames = 24LL * 60 * 60 * 60;

// Numbers are written in decimal ("12", "-0.5", "2e3"): no hexadecimal, no "inf" or "nan". Each
// reader throws a ScriptError naming `what` and the text for anything else.
// A finite number.
[[nodiscard]] double ParseNumber(const std::string& text, const char* what);
// A whole number of 0 or more.
[[nodiscard]] long long ParseCount(const std::string& text, const char* what);
// A whole number from 0 up to the largest int: a slot, an index.
[[nodiscard]] int ParseIndex(const std::string& text, const char* what);
// Seconds of game time from 0 up to kMaxScriptSeconds.
[[nodiscard]] double ParseSeconds(const std::string& text, const char* what);
// Frames from 0 up to kMaxScriptFrames.
[[nodiscard]] long long ParseFrames(const std::string& text, const char* what);
