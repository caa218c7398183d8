#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "play/ConsoleLookup.h"
#include "play/ScriptError.h"
#include "platform/engine/Ref.h"

class ConsoleLine;
class GameApp;
struct ConsoleCommand;
namespace platform {
class UiButton;
}

// The automation console of `fpsgame run`: one command a line, queries print one line each.
// Commands run between frames, as button presses do; frames run only inside `frames`, `wait`
// and `until-scene`. A line the game cannot act on now (CannotAct) counts as a failed check. The commands themselves are the table of ConsoleCommand; this runs lines
// through it.
class ScriptConsole {
public:
    using ScriptError = ::ScriptError;

    ScriptConsole(GameApp& app, std::ostream& out);

    // Runs one line (number `lineNumber` for messages) and returns the command it ran, null for
    // a blank line or a comment. Throws ScriptError.
    const ConsoleCommand* Execute(std::string_view line, int lineNumber);
    // Runs a whole script; returns the exit code (0 all expectations held, 1 some failed,
    // 2 a script error).
    int RunScript(std::istream& in);
    // The interactive console: a prompt, the screen after every command.
    int RunInteractive(std::istream& in, bool showScreen);

    // Failed checks so far: expectations that did not hold and inputs the game could not act on.
    [[nodiscard]] int FailedChecks() const { return failed_; }

    // --- for the commands ---
    [[nodiscard]] GameApp& App() { return app_; }
    [[nodiscard]] const ConsoleLookup& Lookup() const { return lookup_; }
    // Runs a query line and returns its text; any other line is a ScriptError.
    std::string Query(const ConsoleLine& line);
    // Counts a failed check and prints it with the line being run: "FAIL line N: <what>".
    void FailCheck(std::string_view what);
    // The visible UI as a tree; its numbered buttons become those of `press`.
    std::string Screen();
    [[nodiscard]] const std::vector<platform::Ref<platform::UiButton>>& ScreenButtons() const { return screenButtons_; }
    // Every command with its usage and summary, grouped by kind, from the table.
    [[nodiscard]] std::string Help();

private:
    // Runs the command for the line: an input ends as one input. Returns what a query printed.
    std::string Run(const ConsoleCommand& command, const ConsoleLine& line);
    // Interactive only: after an input, lets the boot and loading screens pass.
    void SettleAfterInput();

    GameApp& app_;
    std::ostream& out_;
    ConsoleLookup lookup_;
    int failed_ = 0;
    int lineNumber_ = 0;
    bool interactive_ = false;
    std::vector<platform::Ref<platform::UiButton>> screenButtons_;
};
