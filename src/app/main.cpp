// fpsgame: the game. `fpsgame play` opens the window, `fpsgame shot` draws one screen to a
// PNG without a display, `fpsgame run SCRIPT` plays a script of console commands headless;
// `fpsgame` alone opens the window where a display exists, else the console interactively.
// The window and `shot` are the program beside this one (see WindowProgram.h); nothing here
// loads SDL.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "app/WindowProgram.h"
#include "play/Monkey.h"
#include "play/ScriptConsole.h"

int main(int argc, char** argv) {
    CLI::App cli{"fpsgame: a first-person shooter (window where a display exists, else the console)"};
    CommonOptions interactiveOptions;
    AddCommonOptions(cli, interactiveOptions);

    CommonOptions runOptions;
    std::string script;
    CLI::App* run = cli.add_subcommand("run", "play a script of console commands ('-' for standard input)");
    AddCommonOptions(*run, runOptions);
    run->add_option("SCRIPT", script, "script file")->required();

    // Read here as well, so that a mistake in them is reported before the window's program starts.
    CommonOptions playOptions;
    CLI::App* play = AddPlayCommand(cli, playOptions);

    CommonOptions monkeyOptions;
    Monkey::Options walk;
    std::string mix;
    std::string trace;
    CLI::App* monkey = cli.add_subcommand("monkey", "walk the game at random and check what must always hold");
    AddCommonOptions(*monkey, monkeyOptions);
    monkey->add_option("--events", walk.events, "events to run (1000)");
    monkey->add_option("--mix", mix, "how often each kind of event comes: press,back,wait,kit,ads (35,5,20,30,10)");
    monkey->add_option("--trace", trace, "write each event's line to this file as it runs");

    ShotOptions shotOptions;
    CLI::App* shot = AddShotCommand(cli, shotOptions);

    CLI11_PARSE(cli, argc, argv);

    try {
        if (run->parsed()) {
            auto app = StartGame(runOptions);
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
            return EndOfGame(*app, result);
        }
        if (monkey->parsed()) {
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
        if (play->parsed() || shot->parsed()) return RunWindowProgram(argv);
        if (HasDisplay()) return RunWindowProgram(argv, "play");
        auto app = MakeGame(interactiveOptions);
        app->SetLoadFailurePolicy(GameApp::LoadFailurePolicy::BackToMenu);
        app->SetLoadFailureListener([](const std::string& line) { std::cout << line << '\n'; });
        app->Start();
        ScriptConsole console(*app, std::cout);
        std::cout << "fpsgame console: 'screen' shows the screen, 'press N' presses button [N], 'wait S' lets "
                     "S seconds pass, 'help' lists every command, 'quit' leaves.\n";
        return EndOfGame(*app, console.RunInteractive(std::cin, true));
    } catch (const std::exception& error) {
        std::cerr << "fpsgame: " << error.what() << '\n';
        return 3;
    }
}
