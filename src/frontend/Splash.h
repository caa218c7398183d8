#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TimedRoutine.h"

// The first scene of the build: starts the background music, waits waitForSecond seconds of
// game time (standing still while the consent notice holds the clock at 0) and then replaces
// itself with the "Loading" scene at once.
class Splash : public platform::Component {
public:
    // Seconds of game time before "Loading" is loaded; set on the scene object. A wait of 0
    // still lets one frame pass.
    float waitForSecond = 0.0f;

    // Waits waitForSecond, then loads sceneName at once.
    platform::TimedRoutine LoadScene(std::string sceneName);

protected:
    void OnStart() override;
};
