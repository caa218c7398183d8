#pragma once

#include "platform/engine/Component.h"
#include "platform/sound/SoundClip.h"

namespace platform {

// An audio source on a scene object: one clip it plays through the audio manager (the
// SoundPlayer service) as an in-level sound. A disabled source, or an engine without an audio
// manager, stays silent.
class AudioSource : public Component {
public:
    SoundClip clip;
    bool enabled = true;
    float volume = 1.0f;
    bool loop = false;
    bool playOnStart = false;

    // Plays the clip once, or looping.
    void Play();

protected:
    void OnStart() override;
};

}  // namespace platform
