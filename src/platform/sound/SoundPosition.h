#pragma once

namespace platform {

// Where a positional sound comes from, in world units. The audio layer has no engine
// dependency, so it carries its own three floats instead of the engine's vector type.
struct SoundPosition {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend bool operator==(const SoundPosition&, const SoundPosition&) = default;
};

}  // namespace platform
