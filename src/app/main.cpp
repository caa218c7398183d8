// fpsgame: the game, headless. `fpsgame run SCRIPT` plays a script of console commands;
// `fpsgame` alone opens the console interactively.
#include <fstream>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "app/GameApp.h"
#include "app/ScriptConsole.h"

namespace {
struct CommonOptions {
    std::string profile;
    bool fresh = false;
    std::string content;
    std::uint64_t seed = 1;
};

void AddCommonOptions(CLI::App& command, CommonOptions& options) {
    auto* profile = command.add_option("--profile", options.profile, "profile database file");
    auto* fresh = command.add_flag("--fresh", options.fresh, "play on a new profile kept in memory only");
    profile->excludes(fresh);
    command.add_option("--content", options.content, "content folder (build list, scenes, config)");
    command.add_option("--seed", options.seed, "seed of the game's random numbers");
}

std::unique_ptr<GameApp> StartGame(const CommonOptions& options) {
    GameApp::Options appOptions;
    if (!options.profile.empty()) appOptions.profile = options.profile;
    appOptions.freshProfile = options.fresh;
    appOptions.contentDir = options.content.empty() ? GameApp::DefaultContentDir() : std::filesystem::path(options.content);
    appOptions.seed = options.seed;
    auto app = std::make_unique<GameApp>(appOptions);
    app->Start();
    return app;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"fpsgame: a first-person shooter, headless console"};
    CommonOptions interactiveOptions;
    AddCommonOptions(cli, interactiveOptions);

    CommonOptions runOptions;
    std::string script;
    CLI::App* run = cli.add_subcommand("run", "play a script of console commands ('-' for standard input)");
    AddCommonOptions(*run, runOptions);
    run->add_option("SCRIPT", script, "script file")->required();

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
