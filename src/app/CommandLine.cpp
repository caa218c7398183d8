/*
 * Turns a command line into a running game and the game's end into an exit code. Options may stand
 * before or after a command's name: the program's own set is parsed first, then handed to the
 * chosen command, so the code that follows reads only that command's options. Game set-up,
 * recording and replay build on those options. Faults inside the work travel as exceptions to
 * Guarded, while EndOfGame weighs lost data against the game's own result.
 */
#include "app/CommandLine.h"

#include <cstdlib>
#include <iostream>
#include <ostream>
#include <utility>
#include <vector>

// The parser writes straight into the given options, so they must outlive the command. The
// exclusion counts in both directions, which LeadInto relies on.
void AddCommonOptions(CLI::App& command, CommonOptions& options) {
    auto* profile = command.add_option("--profile", options.profile, "profile database file");
    auto* fresh = command.add_flag("--fresh", options.fresh, "play on a new profile kept in memory only");
    profile->excludes(fresh);
    command.add_option("--content", options.content, "content folder (build list, scenes, config)");
    command.add_option("--seed", options.seed, "seed of the game's random numbers");
}

// Separate from the common options because not every command can record: play takes it, shot and
// replay do not.
void AddRecordOption(CLI::App& command, CommonOptions& options) {
    command.add_option("--record", options.record, "record every input of the game into FILE (JSON lines)");
}

// CLI::App expects the description before the name, the reverse of this constructor's own order.
CommandLine::CommandLine(std::string name, std::string description) : cli_(std::move(description), std::move(name)) {
    AddCommonOptions(cli_, leading_);
    AddRecordOption(cli_, leading_);
}

// An empty result means the caller should go on; a number is the exit code to end with.
std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        cli_.parse(argc, argv);
        // Inside the try block, so a mistake found while handing options over is reported like one
        // found by the parser. The help exceptions derive from ParseError and must be caught
        // before it.
        for (CLI::App* command : cli_.get_subcommands()) LeadInto(*command);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        out << cli_.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << cli_.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::ParseError& error) {
        // The usage of the command the mistake is in, or the program's.
        err << cli_.get_name() << ": " << error.what() << '\n' << cli_.help();
        return kCommandLineExit;
    }
}

// Hands options given before the command's name to the command's own option of the same name. For
// "--seed 7 play", the program's --seed holds "7" and play's has a count of 0, so play receives
// "7" as if it had been written after the name.
void CommandLine::LeadInto(CLI::App& command) {
    const std::string where = " before " + command.get_name();
    std::vector<CLI::Option*> handed;
    for (const CLI::Option* leading : cli_.get_options()) {
        if (leading->count() == 0 || leading->get_name() == "--help") continue;
        const std::string& name = leading->get_name();
        CLI::Option* own = command.get_option_no_throw(name);
        if (own == nullptr) {
            // The exit codes in these errors do not reach the shell: Parse answers each of them
            // with kCommandLineExit.
            throw CLI::ParseError(name + where + ": " + command.get_name() + " takes no " + name + " (give the options "
                                      "of a command after its name)",
                                  CLI::ExitCodes::ExtrasError);
        }
        if (own->count() > 0) {
            throw CLI::ParseError(name + " given both" + where + " and after it", CLI::ExitCodes::ArgumentMismatch);
        }
        own->add_result(leading->results());
        // Parsing is over by now, so the callback has to be run by hand; without it the result
        // would be stored but never written into the command's options.
        own->run_callback();
        handed.push_back(own);
    }
    // The parser checked exclusions before anything was handed over, so they are checked again
    // once all are in place. In "--fresh play --profile p.db" each side passes alone; here --fresh
    // finds --profile with a count of 1 and is refused.
    for (const CLI::Option* option : handed) {
        for (const CLI::Option* excluded : option->get_excludes()) {
            if (excluded->count() > 0) {
                throw CLI::ParseError(option->get_name() + " and " + excluded->get_name() + " exclude each other",
                                      CLI::ExitCodes::ExcludesError);
            }
        }
    }
}

// Both handlers return 3, apart from the 1 that Replay returns for a difference. Something thrown
// that is neither type passes through to the caller.
int Guarded(const std::function<int()>& work) {
    try {
        return work();
    } catch (const Recording::Refused& refused) {
        std::cerr << "fpsgame: replay refused: " << refused.what() << '\n';
        return 3;
    } catch (const std::exception& error) {
        std::cerr << "fpsgame: " << error.what() << '\n';
        return 3;
    }
}

// Returns null when no recording was asked for, which EndOfGame accepts as its recorder.
std::unique_ptr<Recorder> RecordIfAsked(GameApp& app, const CommonOptions& options, const char* from) {
    return options.record.empty() ? nullptr : std::make_unique<Recorder>(app, options.record, from);
}

std::filesystem::path ContentDir(const std::string& content) {
    return content.empty() ? GameApp::DefaultContentDir() : std::filesystem::path(content);
}

std::filesystem::path ContentDir(const CommonOptions& options) { return ContentDir(options.content); }

std::unique_ptr<GameApp> MakeGame(const CommonOptions& options, std::unique_ptr<platform::SoundBackend> soundBackend) {
    GameApp::Options appOptions;
    appOptions.soundBackend = std::move(soundBackend);
    // Set only when given, so an empty name does not replace the default that GameApp::Options
    // carries.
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

// Both saves are attempted even if the first fails, so each loss gets its message. Lost data
// outranks a stop reason, and that outranks the result: with result 0 and 2 lost writes, it prints
// "2 writes lost" and returns kProgressLostExit.
int EndOfGame(GameApp& app, int result, Recorder* recorder) {
    bool lost = false;
    if (recorder != nullptr) {
        recorder->Finish();
        if (recorder->Failure()) {
            std::cerr << "fpsgame: the recording could not be written: " << *recorder->Failure() << '\n';
            lost = true;
        }
    }
    if (const std::size_t writes = app.StoreProfile(); writes > 0) {
        std::cerr << "fpsgame: progress could not be saved: " << writes << (writes == 1 ? " write" : " writes")
                  << " lost: " << app.ProfilePath() << '\n';
        lost = true;
    }
    if (lost) return kProgressLostExit;
    if (app.StoppedFor().empty()) return result;
    std::cerr << "fpsgame: " << app.StoppedFor() << '\n';
    return 3;
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as no display; either one with a value is
        // enough.
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

CLI::App* AddPlayCommand(CLI::App& cli, CommonOptions& options) {
    CLI::App* play = cli.add_subcommand("play", "play in a window (the default where a display exists)");
    AddCommonOptions(*play, options);
    AddRecordOption(*play, options);
    return play;
}

CLI::App* AddShotCommand(CLI::App& cli, ShotOptions& options) {
    CLI::App* shot = cli.add_subcommand("shot", "draw one screen of the game to a PNG file, no display needed");
    AddCommonOptions(*shot, options.common);
    shot->add_option("--scene", options.scene, "the scene to show")->required();
    shot->add_option("--script", options.script, "console commands to run first");
    shot->add_option("--wait", options.waitSeconds, "seconds of frames to wait for the scene before loading it (30)");
    shot->add_option("OUT", options.out, "the PNG file to write")->required();
    return shot;
}

// Takes neither a seed nor a profile, so "--seed 7 replay FILE" is refused by LeadInto, while a
// leading --content is handed over.
CLI::App* AddReplayCommand(CLI::App& cli, ReplayOptions& options) {
    CLI::App* replay = cli.add_subcommand("replay", "play a recording back, headless, checking its digests");
    replay->add_option("FILE", options.file, "the recording")->required();
    replay->add_option("--content", options.content, "content folder (the recording's must match)");
    replay->add_flag("--window", options.window, "show the replay in a window");
    replay->add_flag("--every-frame", options.everyFrame,
                     "compare every frame's hash, so that a difference is named at its first frame");
    replay->add_flag("--any-build", options.anyBuild, "play a recording made by another build of the game all the same");
    return replay;
}

int Replay(const ReplayOptions& options, std::unique_ptr<platform::SoundBackend> sound, const ReplayFront& front) {
    Recording recording = Recording::Read(options.file);
    // Build and content are checked before a game is created. The calls' results are not used, so
    // a refusal has to come as an exception.
    Replayer::CheckBuild(recording, options.anyBuild);
    const std::filesystem::path content = ContentDir(options.content);
    Replayer::CheckContent(recording, content);
    // Must read the recording before it is moved into the replayer below.
    GameApp::Options appOptions = Replayer::GameFor(recording, content);
    if (sound) appOptions.soundBackend = std::move(sound);
    GameApp app(std::move(appOptions));
    Replayer::Options replayOptions;
    replayOptions.everyFrame = options.everyFrame;
    Replayer replayer(app, std::move(recording), replayOptions);
    app.Start();
    // A front takes over driving the replayer; without one it runs straight through here. Either
    // way the report and exit code come from the replayer afterwards.
    if (front) {
        front(app, replayer, content);
    } else {
        replayer.Run();
    }
    std::cout << replayer.Report() << '\n';
    return replayer.FirstDifference() ? 1 : 0;
}
