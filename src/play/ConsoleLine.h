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
// A finite number, or a ScriptError naming `what`.
[[nodiscard]] double ParseNumber(const std::string& text, const char* what);
// A whole number of 0 or more, or a ScriptError naming `what`.
[[nodiscard]] long long ParseCount(const std::string& text, const char* what);
