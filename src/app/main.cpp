// fpsgame: the game. `fpsgame play` opens the window, `fpsgame shot` draws one screen to a
// PNG without a display, `fpsgame run SCRIPT` plays a script of console commands headless;
// `fpsgame` alone opens the window where a display exists, else the console interactively.
// `--record FILE` records a game, `fpsgame replay FILE` plays a recording back, `fpsgame sim`
// plays campaigns with the bot.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/window/AssetFolders.h"
#include "app/window/GameWindow.h"
#include "app/window/OffscreenShot.h"
#include "app/window/ReplayWindow.h"
#include "app/window/SdlSession.h"
#include "platform/sound/SdlMixerBackend.h"
#include "play/GameApp.h"
#include "play/Monkey.h"
#include "play/Recorder.h"
#include "play/Replayer.h"
#include "play/ScriptConsole.h"
#include "play/SimReport.h"
#include "play/Simulator.h"

namespace {
struct CommonOptions {
    std::string profile;
    bool fresh = false;
    std::string content;
    std::uint64_t seed = 1;
    std::string record;  // a recording's file; empty: none
};

void AddRecordOption(CLI::App& command, CommonOptions& options) {
    command.add_option("--record", options.record, "record every input of the game into FILE (JSON lines)");
}

// A recorder of the game, made before it starts, when the options name a file.
std::unique_ptr<Recorder> RecordIfAsked(GameApp& app, const CommonOptions& options, const char* from) {
    return options.record.empty() ? nullptr : std::make_unique<Recorder>(app, options.record, from);
}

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
    const auto recorder = RecordIfAsked(*app, options, "play");
    return EndOfGame(*app, GameWindow::Run(*app, assets));
}

struct ReplayOptions {
    std::string file;
    std::string content;
    bool window = false;
};

// Plays a recording back, headless or in a window; exit 0 when it matched throughout, 1 when
// it went another way, 3 when it was refused.
int Replay(const ReplayOptions& options) {
    const Recording recording = Recording::Read(options.file);
    CommonOptions common;
    common.content = options.content;
    const std::filesystem::path content = ContentDir(common);
    Replayer::CheckContent(recording, content);
    GameApp::Options appOptions = Replayer::GameFor(recording, content);
    std::unique_ptr<SdlSession> session;
    if (options.window) {
        session = std::make_unique<SdlSession>(SdlSession::Output::Display);
        appOptions.soundBackend = std::make_unique<platform::SdlMixerBackend>(AssetFolders::For(content).sounds);
    }
    GameApp app(std::move(appOptions));
    Replayer replayer(app, recording);
    app.Start();
    if (options.window) {
        ReplayWindow::Run(app, replayer, AssetFolders::For(content));
    } else {
        replayer.Run();
    }
    std::cout << replayer.Report() << '\n';
    return replayer.FirstDifference() ? 1 : 0;
}

// Plays the campaigns, writes the tables and the report; 0 when all is written, 4 when the
// plots could not be drawn.
int Sim(SimOptions options, const std::string& content) {
    CommonOptions common;
    common.content = content;
    options.campaign.contentDir = ContentDir(common);
    options.progress = &std::cerr;
    const SimResult result = Simulate(options);
    WriteTables(result, options.out);
    const std::string problem = SimReport::Write(result, options, options.out);
    std::cerr << fmt::format("{} runs in {:.2f} s on {} jobs: {:.2f} campaigns a second, {:.3f} CPU seconds a run; "
                             "{} spikes flagged; report: {}\n",
                             options.runs, result.wallSeconds, result.jobs, options.runs / result.wallSeconds,
                             result.cpuSecondsPerRun, result.spikes.size(), (options.out / "report.html").string());
    if (!problem.empty()) std::cerr << "fpsgame: " << problem << '\n';
    return problem.empty() ? 0 : 4;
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
    AddRecordOption(cli, interactiveOptions);

    CommonOptions runOptions;
    std::string script;
    CLI::App* run = cli.add_subcommand("run", "play a script of console commands ('-' for standard input)");
    AddCommonOptions(*run, runOptions);
    AddRecordOption(*run, runOptions);
    run->add_option("SCRIPT", script, "script file")->required();

    CommonOptions playOptions;
    CLI::App* play = cli.add_subcommand("play", "play in a window (the default where a display exists)");
    AddCommonOptions(*play, playOptions);
    AddRecordOption(*play, playOptions);

    ReplayOptions replayOptions;
    CLI::App* replay = cli.add_subcommand("replay", "play a recording back, headless, checking its digests");
    replay->add_option("FILE", replayOptions.file, "the recording")->required();
    replay->add_option("--content", replayOptions.content, "content folder (the recording's must match)");
    replay->add_flag("--window", replayOptions.window, "show the replay in a window");

    SimOptions simOptions;
    std::string simContent;
    std::string simOut;
    CLI::App* sim = cli.add_subcommand("sim", "play campaigns with the bot and write a designer's report");
    sim->add_option("--runs", simOptions.runs, "campaigns to play")->required();
    sim->add_option("--skill", simOptions.campaign.skill, "the bot's skill, 0 up to 1")->required()->check(CLI::Range(0.0, 1.0));
    sim->add_option("--seed", simOptions.campaign.seed, "seed of the runs (1)");
    sim->add_option("--jobs", simOptions.jobs, "threads, each playing runs on an engine of its own (1)")->check(CLI::PositiveNumber);
    sim->add_option("--content", simContent, "content folder (build list, scenes, config)");
    sim->add_option("--out", simOut, "folder for runs.csv, summary.csv, purchases.csv and report.html")->required();
    sim->add_option("--max-attempts", simOptions.campaign.maxAttempts, "tries at one level before a run gives up (5)")
        ->check(CLI::PositiveNumber);
    sim->add_option("--levels", simOptions.campaign.levels, "play only the campaign's first N levels (all)")
        ->check(CLI::NonNegativeNumber);
    sim->add_option("--spike-step", simOptions.spikeStep, "a fall in win rate larger than this is a spike (0.25)");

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
        if (replay->parsed()) return Replay(replayOptions);
        if (sim->parsed()) {
            simOptions.out = simOut;
            return Sim(simOptions, simContent);
        }
        if (HasDisplay()) return Play(interactiveOptions);
        auto app = MakeGame(interactiveOptions);
        const auto recorder = RecordIfAsked(*app, interactiveOptions, "console");
        app->SetLoadFailurePolicy(GameApp::LoadFailurePolicy::BackToMenu);
        app->SetLoadFailureListener([](const std::string& line) { std::cout << line << '\n'; });
        app->Start();
        ScriptConsole console(*app, std::cout);
        std::cout << "fpsgame console: 'screen' shows the screen, 'press N' presses button [N], 'wait S' lets "
                     "S seconds pass, 'help' lists every command, 'quit' leaves.\n";
        return EndOfGame(*app, console.RunInteractive(std::cin, true));
    } catch (const Recording::Refused& refused) {
        std::cerr << "fpsgame: replay refused: " << refused.what() << '\n';
        return 3;
    } catch (const std::exception& error) {
        std::cerr << "fpsgame: " << error.what() << '\n';
        return 3;
    }
}
