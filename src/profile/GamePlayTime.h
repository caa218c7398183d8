#pragma once

#include "platform/engine/Singleton.h"

// Counts the time the application has been played, in the profile, in steps of 60 seconds:
// one step as soon as the surviving instance starts, then one per full minute of scaled time
// (so pauses, result screens and the consent notice do not count).
class GamePlayTime : public platform::PersistentSingleton<GamePlayTime> {
public:
    // Seconds added to the profile at every tick, and the scaled seconds between ticks.
    static constexpr int kStepSeconds = 60;

protected:
    void OnStart() override;

private:
    // Delay before the first tick: the start of a session counts at once.
    static constexpr float kFirstTickDelaySeconds = 0.0f;

    void UpdateGamePlayTime();
};
