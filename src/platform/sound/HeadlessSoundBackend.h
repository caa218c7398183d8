#pragma once

#include "platform/sound/SoundBackend.h"

namespace platform {

// Renders nothing: the back end of headless runs and tests. The SoundPlayer's state
// (ids, playing flags, volumes) is the same whichever back end is plugged in.
class HeadlessSoundBackend final : public SoundBackend {
public:
    void StartVoice(int, const SoundClip&, AudioKind, bool, float,
                    const std::optional<SoundPosition>&) override {}
    void SetVoiceGain(int, float) override {}
    void StopVoice(int) override {}
};

}  // namespace platform
