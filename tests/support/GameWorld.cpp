/*
 * Wires the engine to the recorded profile, the sound player and the scenes built by code, then
 * drives it by hand. The scene source is set in the constructor, but scenes must be added before
 * Start loads the first one.
 */
#include "support/GameWorld.h"

#include "play/GameRegistry.h"

namespace testsupport {

GameWorld::GameWorld(std::uint64_t seed) : engine_(prefs_, seed) {
    RegisterGameTypes(registry_);
    // Programmer errors stop the test, as they stop a debug build.
    engine_.SetStopOnProgrammerError(true);
    engine_.GetServices().Provide<platform::SoundPlayer>(&sound_);
    engine_.AddFrameListener([this](double realStep) { sound_.Update(static_cast<float>(realStep)); });
    engine_.AddSceneChangedListener([this] { sound_.OnSceneChanged(); });
    engine_.Loader().SetSource(&scenes_);
}

GameWorld::~GameWorld() = default;

void GameWorld::AddScene(std::string name, SceneBuild build, int prepareFrames) {
    scenes_.Add(std::move(name), std::move(build), prepareFrames);
}

void GameWorld::Start() { engine_.LoadFirstScene(); }

void GameWorld::RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine_.Frame();
}

void GameWorld::RunSeconds(double seconds) {
    // Rounding to the nearest frame absorbs floating-point error: 0.5 s is 30 frames.
    RunFrames(static_cast<int>(std::lround(seconds / platform::GameClock::kHeadlessStep)));
}

void GameWorld::LoadScene(std::string_view name) {
    engine_.Loader().LoadScene(name);
    // Ends the input step, at which the requested load takes effect without running a frame.
    engine_.EndInput();
}

}  // namespace testsupport
