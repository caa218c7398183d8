// fpsgame-window: the window and `shot`, which `fpsgame play`, `fpsgame shot`, `fpsgame replay
// --window` and `fpsgame` alone on a display hand their command line to. `play` opens the window
// (recording it with --record), `shot` draws one screen to a PNG without a display, `replay`
// shows a recording played back; no command opens the window.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "app/window/AssetFolders.h"
#include "app/window/GameWindow.h"
#include "app/window/OffscreenShot.h"
#include "app/window/ReplayWindow.h"
#include "app/window/SdlSession.h"
#include "platform/sound/SdlMixerBackend.h"
#include "play/ScriptConsole.h"

namespace {

int Play(const CommonOptions& options) {
    SdlSession session(SdlSession::Output::Display);
    const AssetFolders assets = AssetFolders::For(ContentDir(options));
    auto mixer = std::make_unique<platform::SdlMixerBackend>(assets.sounds);
    if (!mixer->IsOpen()) std::cerr << "fpsgame: no sound: " << mixer->OpenError() << '\n';
    auto app = MakeGame(options, std::move(mixer));
    app->SetLoadFailurePolicy(GameApp::LoadFailurePolicy::BackToMenu);
    const auto recorder = RecordIfAsked(*app, options, "play");
    return EndOfGame(*app, GameWindow::Run(*app, assets), recorder.get());
}

int ReplayInWindow(const ReplayOptions& options) {
    if (!options.window) return Replay(options);
    SdlSession session(SdlSession::Output::Display);
    const AssetFolders assets = AssetFolders::For(ContentDir(options.content));
    return Replay(options, std::make_unique<platform::SdlMixerBackend>(assets.sounds),
                  [](GameApp& app, Replayer& replayer, const std::filesystem::path& content) {
                      ReplayWindow::Run(app, replayer, AssetFolders::For(content));
                  });
}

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
    CommandLine line("fpsgame-window", "fpsgame-window: the game in a window, and screens drawn to PNG files");
    CLI::App& cli = line.Cli();
    CommonOptions playOptions;
    CLI::App* play = AddPlayCommand(cli, playOptions);
    ShotOptions shotOptions;
    CLI::App* shot = AddShotCommand(cli, shotOptions);
    ReplayOptions replayOptions;
    CLI::App* replay = AddReplayCommand(cli, replayOptions);

    if (const std::optional<int> refused = line.Parse(argc, argv, std::cout, std::cerr)) return *refused;

    return Guarded([&] {
        if (play->parsed()) return Play(playOptions);
        if (shot->parsed()) return Shot(shotOptions);
        if (replay->parsed()) return ReplayInWindow(replayOptions);
        return Play(line.Leading());
    });
}
