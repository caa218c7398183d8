/*
 * Starts the timed change to the loading scene and then the background music. The routine is
 * started first and does not depend on the audio, so a scene without AudioClipFiles still moves
 * on.
 */
#include "frontend/Splash.h"

#include "audio/AudioClipFiles.h"
#include "platform/engine/Engine.h"

namespace {
// The scene the splash hands over to; passed once per launch.
constexpr const char* kLoadingSceneName = "Loading";
}  // namespace

void Splash::OnStart() {
    StartRoutine(LoadScene(kLoadingSceneName));
    if (AudioClipFiles* audio = AudioClipFiles::instance(GetEngine())) {
        audio->PlayBackgroundMusic();
    } else {
        GetEngine().GetLog().Write("Splash: no AudioClipFiles in the splash scene, so no background music");
    }
}

// The name is taken by value because the routine resumes after OnStart has returned.
platform::TimedRoutine Splash::LoadScene(std::string sceneName) {
    co_await platform::WaitSeconds{waitForSecond};
    GetEngine().Loader().LoadScene(sceneName);
}
