#pragma once

// The command line that `fpsgame` and `fpsgame-window` share: the options every command takes
// and the window's two commands, so that both programs read a command line alike.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/sound/SoundBackend.h"
#include "play/GameApp.h"
#include "play/Recorder.h"
#include "play/Replayer.h"

struct CommonOptions {
    std::string profile;
    bool fresh = false;
    std::string content;
    std::uint64_t seed = 1;
    std::string record;  // a recording's file; empty: none
};

void AddCommonOptions(CLI::App& command, CommonOptions& options);
void AddRecordOption(CLI::App& command, CommonOptions& options);

// A program's command line, set up once for both: the options every command takes, given
// before any command (then they are the console's or the window's own) or after one. Options
// given before a command are the command's, as if given after its name: `fpsgame --profile
// P.db play` plays on P.db. One the command does not take, or one given on both sides, is
// refused. A command line that cannot be read is refused with one line and the usage of the
// command it was for (exit 2).
class CommandLine {
public:
    // `name` is the program's, as its usage and its lines give it.
    CommandLine(std::string name, std::string description);

    [[nodiscard]] CLI::App& Cli() { return cli_; }
    // The options given before any command: the console's or the window's when none follows.
    [[nodiscard]] const CommonOptions& Leading() const { return leading_; }

    // None when the program is to go on; else its exit code, what it had to say written on
    // `out` (the help) or `err` (why the command line is refused, and the usage).
    [[nodiscard]] std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

private:
    // Hands the options given before the parsed command to it; throws CLI::ParseError.
    void LeadInto(CLI::App& command);

    CLI::App cli_;
    CommonOptions leading_;
};

// Exit code of a command line that cannot be read.
constexpr int kCommandLineExit = 2;

// Runs a program's work: a recording refused or anything thrown ends it with one line on
// standard error and exit 3 (the game could not start or go on).
[[nodiscard]] int Guarded(const std::function<int()>& work);
// A recorder of the game, made before it starts, when the options name a file.
[[nodiscard]] std::unique_ptr<Recorder> RecordIfAsked(GameApp& app, const CommonOptions& options, const char* from);
// The content folder a --content option names; the shipped content when it names none.
[[nodiscard]] std::filesystem::path ContentDir(const std::string& content);
[[nodiscard]] std::filesystem::path ContentDir(const CommonOptions& options);

// The game wired but not started, so a front end can put its services in first.
[[nodiscard]] std::unique_ptr<GameApp> MakeGame(const CommonOptions& options,
                                                std::unique_ptr<platform::SoundBackend> soundBackend = nullptr);
[[nodiscard]] std::unique_ptr<GameApp> StartGame(const CommonOptions& options);

// Exit code when profile writes could not be stored by the end of the game.
constexpr int kProgressLostExit = 4;

// How a game ends: its recording, if one is made, gets its last line and is closed; what the
// profile still holds unstored is stored, with a bounded wait for a storage that refuses (then
// the writes lost are counted); either failing ends with kProgressLostExit. A game stopped for
// a scene it could not load ends with the start's failure code; else the front end's code.
// One line on standard error says what went wrong, each.
[[nodiscard]] int EndOfGame(GameApp& app, int result, Recorder* recorder = nullptr);

// Whether a display exists to open a window on (DISPLAY or WAYLAND_DISPLAY set).
[[nodiscard]] bool HasDisplay();

struct ShotOptions {
    CommonOptions common;
    std::string scene;
    std::string script;
    double waitSeconds = 30.0;
    std::string out;
};

struct ReplayOptions {
    std::string file;
    std::string content;
    bool window = false;
    bool everyFrame = false;  // compare each frame's hash (Replayer::Options)
    bool anyBuild = false;    // play a recording of another build all the same
};

// `play` (the window), `shot` (one screen to a PNG) and `replay`, with their options.
CLI::App* AddPlayCommand(CLI::App& cli, CommonOptions& options);
CLI::App* AddShotCommand(CLI::App& cli, ShotOptions& options);
CLI::App* AddReplayCommand(CLI::App& cli, ReplayOptions& options);

// Shows a replay as it plays (the window's program gives one).
using ReplayFront = std::function<void(GameApp&, Replayer&, const std::filesystem::path& content)>;
// Plays a recording back, headless or through `front`, with `sound` if given; exit 0 when it
// matched throughout, 1 when it went another way. Throws Recording::Refused when the recording
// cannot be played (malformed, cut, of another build or other content).
[[nodiscard]] int Replay(const ReplayOptions& options, std::unique_ptr<platform::SoundBackend> sound = nullptr,
                         const ReplayFront& front = {});
