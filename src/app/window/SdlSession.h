#pragma once

// SDL with its video, TrueType and image parts started for as long as this lives; one at a
// time. Offscreen, SDL's offscreen video driver (GL through Mesa's EGL, no display) and its
// dummy audio driver are chosen first (unless the environment names others), so no display or
// sound card is needed.
class SdlSession {
public:
    enum class Output { Display, Offscreen };

    // Throws std::runtime_error with SDL's reason when a part does not start.
    explicit SdlSession(Output output);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};
