// fpsgame: the game. `fpsgame play` opens the window, `fpsgame shot` draws one screen to a
// PNG without a display, `fpsgame run SCRIPT` plays a script of console commands headless;
// `fpsgame` alone opens the window where a display exists, else the console interactively.
// The window and `shot` are the program beside this one (see WindowProgram.h); nothing here
// loads SDL.
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "app/WindowProgram.h"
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
    ShotOptions shotOptions;
    CLI::App* shot = AddShotCommand(cli, shotOptions);

    CLI11_PARSE(cli, argc, argv);

    try {
        if (run->parsed()) {
            auto app = StartGame(runOptions);
            ScriptConsole console(*app, std::cout);
            if (script == "-") return console.RunScript(std::cin);
            std::ifstream in(script);
            if (!in) {
                std::cerr << "cannot read script " << script << '\n';
                return 2;
            }
            return console.RunScript(in);
        }
        if (play->parsed() || shot->parsed()) return RunWindowProgram(argv);
        if (HasDisplay()) return RunWindowProgram(argv, "play");
        auto app = StartGame(interactiveOptions);
        ScriptConsole console(*app, std::cout);
        std::cout << "fpsgame console: 'screen' shows the screen, 'press N' presses button [N], 'wait S' lets "
                     "S seconds pass, 'help' lists every command, 'quit' leaves.\n";
        return console.RunInteractive(std::cin, true);
    } catch (const std::exception& error) {
        std::cerr << "fpsgame: " << error.what() << '\n';
        return 3;
    }
}
