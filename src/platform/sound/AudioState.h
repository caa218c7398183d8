#pragma once

#include "platform/sound/AudioKind.h"
#include "platform/sound/SoundClip.h"

namespace platform {

// A snapshot of one playing audio, for the automation console and tests. It is a copy:
// it stays valid after the audio ends.
struct AudioState {
    int id = 0;
    AudioKind kind = AudioKind::UISound;
    SoundClip clip;
    float volume = 0.0f;           // its own volume, as given to the play call (0..1)
    float fade = 1.0f;             // current fade factor (0..1); 1 for audio that never fades
    float effectiveVolume = 0.0f;  // volume x fade x global volume of its kind: the gain heard
    bool loop = false;
    bool persist = false;          // survives OnSceneChanged: UI sounds always, sounds never
    bool fadingOut = false;        // replaced or stopped, playing on until its fade-out ends
    double elapsedSeconds = 0.0;   // real time played so far
};

}  // namespace platform
