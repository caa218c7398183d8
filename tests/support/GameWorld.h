#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/sound/SoundPlayer.h"
#include "support/InCodeSceneSource.h"
#include "support/RecordingPrefsStore.h"

namespace testsupport {

// A small running game for game-logic tests: an in-memory profile that records its writes, a
// headless SoundPlayer, and an Engine wired as the application wires it (the SoundPlayer is a
// service, advanced after every frame and told of every scene change), with scenes built by
// code and checked against the game's registry as scene files are (a required field left
// empty is logged when the scene is switched in). The game singletons belong to the world's
// engine, so every world starts with none.
//
//   GameWorld world;
//   world.AddScene("Splash", [](platform::Engine& engine, platform::Scene& scene) {
//       scene.AddRoot(engine, "Economy").AddComponent<GameEconomy>();
//   });
//   world.AddScene("Menu", [](platform::Engine&, platform::Scene&) {});
//   world.Prefs().SetInt("Cash", 50);      // before Start: seen by every creation step
//   world.Start();                         // first scene loaded, creation steps run, no frame
//   world.RunFrames(1);                    // before-first-frame steps and the first frame
//   world.Input("buy", [] { GameEconomy::instance(world.Engine())->SubtractCash(10); });
//   world.LoadScene("Menu");               // an immediate load, as the platform does it
//   EXPECT_EQ(world.DrainLog(), std::vector<std::string>{});
//
// Frames are 1/60 s of real time; the time scale is the engine's (world.Engine().Clock()).
class GameWorld {
public:
    using SceneBuild = InCodeSceneSource::Build;

    explicit GameWorld(std::uint64_t seed = 1);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Adds a scene to the build list (the first added is the first scene of the game). A
    // background load of it takes `prepareFrames` frames to prepare.
    void AddScene(std::string name, SceneBuild build, int prepareFrames = 1);

    // Loads the first scene; its creation steps run, no frame has run yet.
    void Start();
    void RunFrames(int count);
    // round(seconds × 60) frames.
    void RunSeconds(double seconds);
    // Replaces the scene at once, between frames.
    void LoadScene(std::string_view name);
    // Runs one input between frames (a click, a console command): guarded as the engine guards
    // handlers, then its scene load and profile writes take effect. False when it threw (one
    // log line written).
    template <class F>
    bool Input(std::string_view what, F&& handler) {
        const bool ok = engine_.Guarded(what, std::forward<F>(handler));
        engine_.EndInput();
        return ok;
    }

    [[nodiscard]] platform::Engine& Engine() { return engine_; }
    // Every type of the game, as the application registers them.
    [[nodiscard]] const platform::ComponentRegistry& Registry() const { return registry_; }
    [[nodiscard]] RecordingPrefsStore& Prefs() { return prefs_; }
    [[nodiscard]] platform::SoundPlayer& Sound() { return sound_; }
    // Log lines written since the last call.
    [[nodiscard]] std::vector<std::string> DrainLog() { return engine_.GetLog().Drain(); }

private:
    // Declared before the engine: the profile and the audio outlive every component.
    RecordingPrefsStore prefs_;
    platform::SoundPlayer sound_;
    platform::ComponentRegistry registry_;
    InCodeSceneSource scenes_{&registry_};
    platform::Engine engine_;
};

}  // namespace testsupport
