#pragma once

// The command line that `fpsgame` and `fpsgame-window` share: the options every command takes
// and the window's two commands, so that both programs read a command line alike.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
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

// How a game ends: what the profile still holds unstored is stored, with a bounded wait for a
// storage that refuses (then the writes lost are counted and the code says so); a game stopped
// for a scene it could not load ends with the start's failure code; else the front end's code.
// One line on standard error says what went wrong.
[[nodiscard]] int EndOfGame(GameApp& app, int result);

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
};

// `play` (the window), `shot` (one screen to a PNG) and `replay`, with their options.
CLI::App* AddPlayCommand(CLI::App& cli, CommonOptions& options);
CLI::App* AddShotCommand(CLI::App& cli, ShotOptions& options);
CLI::App* AddReplayCommand(CLI::App& cli, ReplayOptions& options);

// Shows a replay as it plays (the window's program gives one).
using ReplayFront = std::function<void(GameApp&, Replayer&, const std::filesystem::path& content)>;
// Plays a recording back, headless or through `front`, with `sound` if given; exit 0 when it
// matched throughout, 1 when it went another way. Throws when the recording is refused.
[[nodiscard]] int Replay(const ReplayOptions& options, std::unique_ptr<platform::SoundBackend> sound = nullptr,
                         const ReplayFront& front = {});
