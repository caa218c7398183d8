#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TimedRoutine.h"

namespace platform {
class UiImage;
}

// The "Loading" scene: after a few seconds of game time it loads "Menu" in the background
// while its progress image fills. It writes no percentage.
class Loading : public platform::Component {
public:
    // Seconds of game time before the menu starts loading.
    static constexpr float kWaitSeconds = 3.0f;

    // Filled image; its fill amount is the progress shown. Set on the scene object.
    platform::Ref<platform::UiImage> loadingTopImage;

    // Waits kWaitSeconds, then starts the loading-screen routine for "Menu". The argument is
    // not consulted: this scene only ever leads to the menu.
    platform::TimedRoutine LoadScene(std::string sceneName);

protected:
    void OnStart() override;
};
