#include "play/ScriptConsole.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include <fmt/format.h>

#include "play/CannotAct.h"
#include "play/CommandCall.h"
#include "play/ConsoleCommand.h"
#include "play/ConsoleLine.h"
#include "play/GameApp.h"
#include "play/Recorder.h"
#include "play/ScreenPrinter.h"

namespace {

// The scene that shows the boot's progress bar.
constexpr const char* kLoadingSceneName = "Loading";
// At most this many frames (30 s) pass by themselves after an input at the console.
constexpr long long kMaxSettleFrames = 30 * 60;

struct KindHeading {
    CommandKind kind;
    const char* heading;
};
constexpr KindHeading kHelpSections[] = {
    {CommandKind::Control, "running the game:"},
    {CommandKind::Input, "inputs (each ends as one input, as a press on a device):"},
    {CommandKind::Query, "queries (print one line, change nothing; `expect` takes them):"},
};

}  // namespace

ScriptConsole::ScriptConsole(GameApp& app, std::ostream& out) : app_(app), out_(out), lookup_(app) {}

std::string ScriptConsole::Run(const ConsoleCommand& command, const ConsoleLine& line) {
    CommandCall call(*this, command, line);
    std::string printed;
    try {
        printed = command.run(call);
    } catch (CannotAct& refused) {
        refused.message = fmt::format("{}: {}", command.Name(), refused.message);
        throw;
    } catch (const ScriptError&) {
        throw;
    } catch (const std::exception& e) {
        // The kit and the registry report a bad argument (an enemy index past the level's) by
        // throwing; at the console that is the line's fault.
        throw ScriptError{e.what()};
    }
    if (command.kind == CommandKind::Input) {
        if (Recorder* recorder = Recorder::Of(app_.GetEngine())) {
            recorder->Input(call.RecordedAs() ? *call.RecordedAs() : std::string(line.Text()));
        }
        app_.GetEngine().EndInput();
    }
    return printed;
}

std::string ScriptConsole::Query(const ConsoleLine& line) {
    const ConsoleCommand* command = ConsoleCommand::Find(line.Words());
    if (command == nullptr || command->kind != CommandKind::Query) {
        throw ScriptError{fmt::format("not a query: {}", line.Text())};
    }
    return Run(*command, line);
}

void ScriptConsole::FailCheck(std::string_view what) {
    ++failed_;
    out_ << fmt::format("FAIL line {}: {}", lineNumber_, what) << '\n';
}

std::string ScriptConsole::Screen() {
    ScreenPrinter printer(app_.GetEngine());
    std::string text = printer.Print();
    screenButtons_ = printer.Buttons();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string ScriptConsole::Help() {
    // Summaries start in one column; a usage too long for it has its summary on the next line.
    constexpr std::size_t width = 30;
    auto entry = [&](std::string_view usage, std::string_view summary) {
        if (usage.size() + 2 > width) return fmt::format("\n  {}\n  {:<{}}{}", usage, "", width, summary);
        return fmt::format("\n  {:<{}}{}", usage, width, summary);
    };
    std::string text = "commands, one a line (ADDR: Type.field, Type.field[i], either followed by /child/..., "
                       "or /Root/child/...):";
    for (const auto& [kind, heading] : kHelpSections) {
        text += fmt::format("\n{}", heading);
        for (const ConsoleCommand& command : ConsoleCommand::All()) {
            if (command.kind != kind) continue;
            text += entry(command.usage, command.summary);
            std::string details;
            if (command.details != nullptr) {
                // Help about the game as it is must not fail for the game being elsewhere (the
                // enemies of a level asked for in the menu): the summary is enough then.
                try {
                    details = command.details(app_);
                } catch (const std::exception&) {
                    details.clear();
                }
            }
            if (!details.empty()) text += entry("", details);
        }
    }
    if (interactive_) text += entry("quit", "leave the console (or exit)");
    return text;
}

void ScriptConsole::SettleAfterInput() {
    platform::Engine& engine = app_.GetEngine();
    engine.Frame();
    // The boot screens and loading screens pass by themselves, as they would on a device, so a
    // player at the console never has to guess how long to wait. Nothing moves while the clock
    // stands still, so a stopped clock ends the wait at once.
    const auto list = engine.Loader().BuildList();
    const std::string splash = list.empty() ? std::string{} : list.front();
    auto passing = [&] {
        const std::string scene = engine.Loader().ActiveSceneName();
        return engine.Loader().IsLoading() || scene == splash || scene == kLoadingSceneName;
    };
    for (long long i = 0; i < kMaxSettleFrames && passing() && engine.Clock().TimeScale() > 0.0f; ++i) engine.Frame();
}

const ConsoleCommand* ScriptConsole::Execute(std::string_view rawLine, int lineNumber) {
    lineNumber_ = lineNumber;
    const ConsoleLine line(rawLine);
    if (line.Empty()) return nullptr;
    const ConsoleCommand& command = ConsoleCommand::Match(line.Words());
    const std::string printed = Run(command, line);
    if (command.kind == CommandKind::Query) out_ << printed << '\n';
    return &command;
}

int ScriptConsole::RunScript(std::istream& in) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        try {
            Execute(line, number);
        } catch (const CannotAct& refused) {
            FailCheck(refused.message);
        } catch (const ScriptError& error) {
            out_ << fmt::format("error line {}: {}", number, error.message) << '\n';
            return 2;
        }
        if (app_.GetEngine().App().QuitRequested()) break;
    }
    return failed_ > 0 ? 1 : 0;
}

int ScriptConsole::RunInteractive(std::istream& in, bool showScreen) {
    interactive_ = true;
    std::string line;
    int number = 0;
    if (showScreen) out_ << Screen() << '\n';
    while (true) {
        out_ << "> " << std::flush;
        if (!std::getline(in, line)) break;
        ++number;
        const std::string_view trimmed = TrimBlanks(line);
        if (trimmed == "quit" || trimmed == "exit") break;
        try {
            const ConsoleCommand* command = Execute(line, number);
            // An input in the console is followed by one frame, as on a device, so the screen
            // shows what the input led to.
            if (command != nullptr && command->kind == CommandKind::Input) SettleAfterInput();
            if (showScreen && command != nullptr && command->kind != CommandKind::Query) out_ << Screen() << '\n';
        } catch (const CannotAct& refused) {
            out_ << refused.message << '\n';
        } catch (const ScriptError& error) {
            out_ << "error: " << error.message << '\n';
        }
        if (app_.GetEngine().App().QuitRequested()) break;
    }
    return 0;
}
