#pragma once

#include <optional>

#include "platform/sound/AudioKind.h"
#include "platform/sound/SoundClip.h"
#include "platform/sound/SoundPosition.h"

namespace platform {

// What renders the audio that SoundPlayer decides on. SoundPlayer owns every decision
// (ids, lengths, loops, fades, volumes, when a voice ends); a back end only turns voices
// on, sets their loudness and turns them off. A voice is keyed by the audio id.
//
// Call contract (SoundPlayer guarantees it, a back end may rely on it):
// - all calls come from the main thread, from inside a SoundPlayer call;
// - StartVoice is called at most once per audio id, ids increase and are never reused;
// - SetVoiceGain and StopVoice are called only for a started voice not yet stopped;
// - every started voice gets exactly one StopVoice, at the latest when the player is
//   destroyed;
// - gain is the final linear gain in 0..1 (own volume x fade x global volume); the back
//   end applies no volume of its own. SetVoiceGain is called only when the gain changes.
// A back end must not call back into the player. A voice it cannot render (missing file,
// no free channel) just stays silent: the player's logic does not depend on the output.
// A looping voice repeats until stopped; a non-looping one may run out before StopVoice,
// which then still arrives.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;

    virtual void StartVoice(int audioId, const SoundClip& clip, AudioKind kind, bool loop,
                            float gain, const std::optional<SoundPosition>& position) = 0;
    virtual void SetVoiceGain(int audioId, float gain) = 0;
    virtual void StopVoice(int audioId) = 0;
    // Where the sounds with a position are heard from, and the way the listener faces (degrees
    // about the vertical: 0 along +z, 90 along +x). Voices started after take it into account;
    // a back end that renders no position ignores it.
    virtual void SetListener(const SoundPosition& at, float yawDegrees) {
        (void)at;
        (void)yawDegrees;
    }
};

}  // namespace platform
