// fpsgame: the game. `fpsgame play` opens the window, `fpsgame shot` draws one screen to a
// PNG without a display, `fpsgame run SCRIPT` plays a script of console commands headless;
// `fpsgame` alone opens the window where a display exists, else the console interactively.
// `--record FILE` records a game, `fpsgame replay FILE` plays a recording back, `fpsgame sim`
// plays campaigns with the bot. The window, `shot` and a replay shown in a window are the
// program beside this one (see WindowProgram.h); nothing here loads SDL.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/CommandLine.h"
#include "app/SimCommand.h"
#include "app/WindowProgram.h"
#include "play/Monkey.h"
#include "play/Recorder.h"
#include "play/Replayer.h"
#include "play/ScriptConsole.h"

namespace {

// Whether a command of the command line is the one asked for: a command not added was not.
bool Asked(const CLI::App* command) { return command != nullptr && command->parsed(); }

}  // namespace

int main(int argc, char** argv) {
    CommandLine line("fpsgame", "fpsgame: a first-person shooter (window where a display exists, else the console)");
    CLI::App& cli = line.Cli();

    // Every command, by name. When the first word names one, only that one is added: the
    // options of all of them cost a scripted run's start more than its script does. Otherwise
    // (help, a mistake, options of the console or the window) all are, as the help lists them.
    CLI::App* run = nullptr;
    CLI::App* play = nullptr;
    CLI::App* replay = nullptr;
    CLI::App* sim = nullptr;
    CLI::App* monkey = nullptr;
    CLI::App* shot = nullptr;

    CommonOptions runOptions;
    std::string script;
    CommonOptions playOptions;
    ReplayOptions replayOptions;
    SimCommandOptions simOptions;
    CommonOptions monkeyOptions;
    Monkey::Options walk;
    std::string mix;
    std::string trace;
    ShotOptions shotOptions;

    const std::pair<std::string_view, std::function<void()>> commands[] = {
        {"run",
         [&] {
             run = cli.add_subcommand("run", "play a script of console commands ('-' for standard input)");
             AddCommonOptions(*run, runOptions);
             AddRecordOption(*run, runOptions);
             run->add_option("SCRIPT", script, "script file")->required();
         }},
        // Read here as well, so that a mistake in them is reported before the window's program starts.
        {"play", [&] { play = AddPlayCommand(cli, playOptions); }},
        {"replay", [&] { replay = AddReplayCommand(cli, replayOptions); }},
        {"sim", [&] { sim = AddSimCommand(cli, simOptions); }},
        {"monkey",
         [&] {
             monkey = cli.add_subcommand("monkey", "walk the game at random and check what must always hold");
             AddCommonOptions(*monkey, monkeyOptions);
             monkey->add_option("--events", walk.events, "events to run (1000)");
             monkey->add_option("--mix", mix,
                                "how often each kind of event comes: press,back,wait,kit,ads (35,5,20,30,10)");
             monkey->add_option("--trace", trace, "write each event's line to this file as it runs");
         }},
        {"shot", [&] { shot = AddShotCommand(cli, shotOptions); }},
    };
    const std::string_view first = argc > 1 ? argv[1] : "";
    const auto named = std::find_if(std::begin(commands), std::end(commands),
                                    [&](const auto& command) { return command.first == first; });
    if (named != std::end(commands)) {
        named->second();
    } else {
        for (const auto& command : commands) command.second();
    }

    if (const std::optional<int> refused = line.Parse(argc, argv, std::cout, std::cerr)) return *refused;

    return Guarded([&] {
        if (Asked(run)) {
            auto app = MakeGame(runOptions);
            const auto recorder = RecordIfAsked(*app, runOptions, "run");
            app->Start();
            ScriptConsole console(*app, std::cout);
            std::ifstream file;
            if (script != "-") {
                file.open(script);
                if (!file) {
                    std::cerr << "cannot read script " << script << '\n';
                    return 2;
                }
            }
            const int result = console.RunScript(script == "-" ? std::cin : file);
            return EndOfGame(*app, result, recorder.get());
        }
        if (Asked(monkey)) {
            walk.seed = monkeyOptions.seed;
            if (!mix.empty()) {
                Monkey::Mix& m = walk.mix;
                char comma = 0;
                std::istringstream in(mix);
                if (!(in >> m.press >> comma >> m.back >> comma >> m.wait >> comma >> m.kit >> comma >> m.ads) ||
                    !in.eof() || m.press < 0 || m.back < 0 || m.wait < 0 || m.kit < 0 || m.ads < 0) {
                    std::cerr << "fpsgame: --mix takes five whole numbers of 0 or more, e.g. 35,5,20,30,10\n";
                    return 2;
                }
            }
            std::ofstream traceFile;
            if (!trace.empty()) {
                traceFile.open(trace);
                walk.trace = &traceFile;
            }
            auto app = StartGame(monkeyOptions);
            const int result = Monkey::Report(Monkey(*app, walk).Run(), walk, std::cout);
            return EndOfGame(*app, result);
        }
        if (Asked(play) || Asked(shot)) return RunWindowProgram(argv);
        if (Asked(replay)) return replayOptions.window ? RunWindowProgram(argv) : Replay(replayOptions);
        if (Asked(sim)) return RunSim(std::move(simOptions));
        if (HasDisplay()) return RunWindowProgram(argv, "play");
        auto app = MakeGame(line.Leading());
        const auto recorder = RecordIfAsked(*app, line.Leading(), "console");
        app->SetLoadFailurePolicy(GameApp::LoadFailurePolicy::BackToMenu);
        app->SetLoadFailureListener([](const std::string& line) { std::cout << line << '\n'; });
        app->Start();
        ScriptConsole console(*app, std::cout);
        std::cout << "fpsgame console: 'screen' shows the screen, 'press N' presses button [N], 'wait S' lets "
                     "S seconds pass, 'help' lists every command, 'quit' leaves.\n";
        return EndOfGame(*app, console.RunInteractive(std::cin, true), recorder.get());
    });
}
