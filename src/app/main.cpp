// fpsgame: the game. `fpsgame play` opens the window, `fpsgame shot` draws one screen to a
// PNG without a display, `fpsgame run SCRIPT` plays a script of console commands headless;
// `fpsgame` alone opens the window where a display exists, else the console interactively.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/window/AssetFolders.h"
#include "app/window/GameWindow.h"
#include "app/window/OffscreenShot.h"
#include "app/window/SdlSession.h"
#include "platform/sound/SdlMixerBackend.h"
#include "play/GameApp.h"
#include "play/Monkey.h"
#include "play/ScriptConsole.h"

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

std::filesystem::path ContentDir(const CommonOptions& options) {
    return options.content.empty() ? GameApp::DefaultContentDir() : std::filesystem::path(options.content);
}

// The game wired but not started, so a front end can put its services in first.
std::unique_ptr<GameApp> MakeGame(const CommonOptions& options,
                                  std::unique_ptr<platform::SoundBackend> soundBackend = nullptr) {
    GameApp::Options appOptions;
    appOptions.soundBackend = std::move(soundBackend);
    if (!options.profile.empty()) appOptions.profile = options.profile;
    appOptions.freshProfile = options.fresh;
    appOptions.contentDir = ContentDir(options);
    appOptions.seed = options.seed;
    return std::make_unique<GameApp>(std::move(appOptions));
}

std::unique_ptr<GameApp> StartGame(const CommonOptions& options) {
    auto app = MakeGame(options);
    app->Start();
    return app;
}

// Exit code when profile writes could not be stored by the end of the game.
constexpr int kProgressLostExit = 4;

// How a game ends: what the profile still holds unstored is stored, with a bounded wait for a
// storage that refuses (then the writes lost are counted and the code says so); a game stopped
// for a scene it could not load ends with the start's failure code; else the front end's code.
// One line on standard error says what went wrong.
int EndOfGame(GameApp& app, int result) {
    if (const std::size_t lost = app.StoreProfile(); lost > 0) {
        std::cerr << "fpsgame: progress could not be saved: " << lost << (lost == 1 ? " write" : " writes")
                  << " lost: " << app.ProfilePath() << '\n';
        return kProgressLostExit;
    }
    if (app.StoppedFor().empty()) return result;
    std::cerr << "fpsgame: " << app.StoppedFor() << '\n';
    return 3;
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

int Play(const CommonOptions& options) {
    SdlSession session(SdlSession::Output::Display);
    const AssetFolders assets = AssetFolders::For(ContentDir(options));
    auto mixer = std::make_unique<platform::SdlMixerBackend>(assets.sounds);
    if (!mixer->IsOpen()) std::cerr << "fpsgame: no sound: " << mixer->OpenError() << '\n';
    auto app = MakeGame(options, std::move(mixer));
    app->SetLoadFailurePolicy(GameApp::LoadFailurePolicy::BackToMenu);
    return EndOfGame(*app, GameWindow::Run(*app, assets));
}

struct ShotOptions {
    CommonOptions common;
    std::string scene;
    std::string script;
    double waitSeconds = 30.0;
    std::string out;
};

// Starts the game offscreen, runs the script, brings scene NAME up (waiting for it, then
// loading it at once), and saves one frame.
int Shot(const ShotOptions& options) {
    SdlSession session(SdlSession::Output::Offscreen);
    auto app = StartGame(options.common);
    platform::Engine& engine = app->GetEngine();
    OffscreenShot shot(*app, AssetFolders::For(ContentDir(options.common)));
    int scriptResult = 0;
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            std::cerr << "cannot read script " << options.script << '\n';
            return 2;
        }
        ScriptConsole console(*app, std::cout);
        scriptResult = console.RunScript(in);
        if (scriptResult == 2) return 2;
    }
    if (!engine.Loader().HasScene(options.scene)) {
        std::cerr << "no scene named " << options.scene << " in the build\n";
        return 2;
    }
    const long long frames = std::llround(std::max(0.0, options.waitSeconds) * 60.0);
    for (long long i = 0; i < frames && engine.Loader().ActiveSceneName() != options.scene; ++i) engine.Frame();
    if (engine.Loader().ActiveSceneName() != options.scene) {
        engine.Loader().LoadScene(options.scene);
        engine.EndInput();
    }
    // One frame, so that what the scene sets up before its first frame shows.
    engine.Frame();
    shot.SavePng(options.out);
    return scriptResult;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"fpsgame: a first-person shooter (window where a display exists, else the console)"};
    CommonOptions interactiveOptions;
    AddCommonOptions(cli, interactiveOptions);

    CommonOptions runOptions;
    std::string script;
    CLI::App* run = cli.add_subcommand("run", "play a script of console commands ('-' for standard input)");
    AddCommonOptions(*run, runOptions);
    run->add_option("SCRIPT", script, "script file")->required();

    CommonOptions playOptions;
    CLI::App* play = cli.add_subcommand("play", "play in a window (the default where a display exists)");
    AddCommonOptions(*play, playOptions);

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
    CLI::App* shot = cli.add_subcommand("shot", "draw one screen of the game to a PNG file, no display needed");
    AddCommonOptions(*shot, shotOptions.common);
    shot->add_option("--scene", shotOptions.scene, "the scene to show")->required();
    shot->add_option("--script", shotOptions.script, "console commands to run first");
    shot->add_option("--wait", shotOptions.waitSeconds, "seconds of frames to wait for the scene before loading it (30)");
    shot->add_option("OUT", shotOptions.out, "the PNG file to write")->required();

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
        if (play->parsed()) return Play(playOptions);
        if (shot->parsed()) return Shot(shotOptions);
        if (HasDisplay()) return Play(interactiveOptions);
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
