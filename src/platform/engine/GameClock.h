#pragma once

namespace platform {

// Game time. The time scale is applied here and nowhere else: 1 is normal play, 0 stands
// still (routines' waits, repeating timers and the scaled frame time stop; frames go on).
class GameClock {
public:
    // The fixed real step of one headless frame.
    static constexpr double kHeadlessStep = 1.0 / 60.0;

    [[nodiscard]] float TimeScale() const { return timeScale_; }
    // Negative or non-finite scales are refused (kept at the previous value).
    void SetTimeScale(float scale);

    // Scaled and real length of the frame being run.
    [[nodiscard]] float DeltaTime() const { return static_cast<float>(scaledStep_); }
    [[nodiscard]] double ScaledStep() const { return scaledStep_; }
    [[nodiscard]] float UnscaledDeltaTime() const { return static_cast<float>(realStep_); }
    // Scaled and real seconds since the engine started.
    [[nodiscard]] double Time() const { return time_; }
    [[nodiscard]] double RealTime() const { return realTime_; }

    // Held, the clock stands still as at scale 0 while the scale itself is kept: a level under a
    // full-screen advert, which takes up where it was once the advert goes. The engine sets it
    // at the start of each frame from its frame holds.
    void SetHeld(bool held) { held_ = held; }
    [[nodiscard]] bool IsHeld() const { return held_; }

    // Called by the engine at the top of each frame. A step that is negative, infinite or not a
    // number passes no time.
    void BeginFrame(double realStep);

private:
    float timeScale_ = 1.0f;
    bool held_ = false;
    double realStep_ = 0.0;
    double scaledStep_ = 0.0;
    double time_ = 0.0;
    double realTime_ = 0.0;
};

}  // namespace platform
