#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/SoundBackend.h"

struct Mix_Chunk;

namespace platform {

// Renders the SoundPlayer's voices with SDL2_mixer: every voice, music included, is one mixer
// channel playing a clip loaded whole from <folder>/<clip>.wav, so fades and volumes stay the
// player's and the mixer only applies the gain it is handed. A voice with a position is panned
// to its side of the listener and softened with its distance (SDL_mixer's position effect). A clip no folder holds, a device
// that would not open or a full set of channels leaves that voice silent; the player's state
// never depends on it.
class SdlMixerBackend final : public SoundBackend {
public:
    // Output format: mono would do, but stereo costs little and every device takes it.
    static constexpr int kFrequency = 22050;
    static constexpr int kOutputChannels = 2;
    static constexpr int kBufferSamples = 1024;
    // Mixer channels made at start; more are added, up to kMaxChannels, when all are busy.
    static constexpr int kInitialChannels = 16;
    static constexpr int kMaxChannels = 64;
    // A clip at least this large is let go once no voice plays it (music runs to megabytes).
    static constexpr std::size_t kKeepChunkBytes = 1u << 20;
    // World units from the listener at which a positional voice is as soft as the mixer makes it.
    static constexpr float kFarthestHeard = 60.0f;

    // How a voice at `source` is heard by a listener at `listener` facing `yawDegrees` (0 along
    // +z, 90 along +x): its angle round the listener as SDL_mixer counts it (0 ahead, 90 to the
    // right, clockwise) and its distance on the mixer's scale (0 at the listener up to 255 at
    // kFarthestHeard and beyond).
    struct Pan {
        int angle = 0;
        int distance = 0;
        friend bool operator==(const Pan&, const Pan&) = default;
    };
    [[nodiscard]] static Pan PanOf(const SoundPosition& listener, float yawDegrees, const SoundPosition& source);

    // Opens the audio device (SDL's audio subsystem is started here and stopped with the back
    // end). `folders` are searched in order for clip files.
    explicit SdlMixerBackend(std::vector<std::filesystem::path> folders);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    void StartVoice(int audioId, const SoundClip& clip, AudioKind kind, bool loop, float gain,
                    const std::optional<SoundPosition>& position) override;
    void SetVoiceGain(int audioId, float gain) override;
    void StopVoice(int audioId) override;
    void SetListener(const SoundPosition& at, float yawDegrees) override;

    // --- for diagnostics and tests ---
    // Whether the audio device opened; when it did not, every voice is silent.
    [[nodiscard]] bool IsOpen() const { return open_; }
    // Why the device did not open, or empty.
    [[nodiscard]] const std::string& OpenError() const { return openError_; }
    // Whether the voice is sounding on a mixer channel now.
    [[nodiscard]] bool IsVoiceSounding(int audioId) const;
    // The gain the voice's channel is set to (0..1, in the mixer's 1/128 steps), if it sounds.
    [[nodiscard]] std::optional<float> VoiceGain(int audioId) const;
    // Whether the clip's file was found and loaded.
    [[nodiscard]] bool HasClip(const std::string& clip);

private:
    struct Voice {
        int channel = -1;
        std::string clip;
    };

    Mix_Chunk* Chunk(const std::string& clip);
    int FreeChannel();
    [[nodiscard]] bool OwnsChannel(int audioId, int channel) const;
    void ReleaseIdleChunk(const std::string& clip);

    std::vector<std::filesystem::path> folders_;
    bool open_ = false;
    std::string openError_;
    int channels_ = 0;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;  // null: looked for, not found
    std::map<int, Voice> voices_;                           // by audio id
    std::vector<int> channelOwner_;                         // audio id per channel, 0 for none
    SoundPosition listener_{};
    float listenerYaw_ = 0.0f;
};

}  // namespace platform
