#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "play/ConsoleLine.h"

class ConsoleLookup;
class GameApp;
class ScriptConsole;
struct ConsoleCommand;
namespace platform {
class Engine;
}

// One run of a console command: the line it was given, the checks of its words that report
// the command's own usage, and what it may reach (the game, the lookup of addresses, the
// console's screen).
class CommandCall {
public:
    CommandCall(ScriptConsole& console, const ConsoleCommand& command, const ConsoleLine& line)
        : console_(console), command_(command), line_(line) {}

    [[nodiscard]] const ConsoleLine& Line() const { return line_; }
    [[nodiscard]] std::size_t Size() const { return line_.Size(); }
    // Word i of the line, the verb being word 0; "" past the last one.
    [[nodiscard]] const std::string& Word(std::size_t i) const { return line_.Word(i); }
    [[nodiscard]] double Number(std::size_t i, const char* what) const { return ParseNumber(Word(i), what); }
    [[nodiscard]] long long Count(std::size_t i, const char* what) const { return ParseCount(Word(i), what); }
    [[nodiscard]] int Index(std::size_t i, const char* what) const { return ParseIndex(Word(i), what); }
    [[nodiscard]] double Seconds(std::size_t i, const char* what) const { return ParseSeconds(Word(i), what); }
    [[nodiscard]] long long FrameCount(std::size_t i, const char* what) const { return ParseFrames(Word(i), what); }

    // The line must have exactly / at least this many words, the verb counted; else its usage.
    void Need(std::size_t words) const;
    void NeedAtLeast(std::size_t words) const;
    // "usage: " and the command's usage, as a ScriptError.
    [[noreturn]] void FailUsage() const;
    // The rest of the line after the command's own words (an address, blanks and all); at least
    // one word, else the usage.
    [[nodiscard]] std::string Address() const;

    [[nodiscard]] const ConsoleCommand& Command() const { return command_; }
    [[nodiscard]] ScriptConsole& Console() const { return console_; }
    [[nodiscard]] GameApp& App() const;
    [[nodiscard]] platform::Engine& Engine() const;
    [[nodiscard]] const ConsoleLookup& Lookup() const;

    // How a recording writes this input when the line as typed would not replay (`press N`
    // names a button of the last `screen`): set by the command before it acts.
    void RecordAs(std::string line) { recordAs_ = std::move(line); }
    [[nodiscard]] const std::optional<std::string>& RecordedAs() const { return recordAs_; }

private:
    ScriptConsole& console_;
    const ConsoleCommand& command_;
    const ConsoleLine& line_;
    std::optional<std::string> recordAs_;
};
