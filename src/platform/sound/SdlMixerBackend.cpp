/*
 * Plays each voice on an SDL_mixer channel and keeps the bookkeeping that ties audio ids to
 * channels and loaded clips. StartVoice fetches the clip through a cache, takes an idle channel,
 * sets its gain and pan, then records the audio id as the channel's owner. Later gain changes,
 * stops and queries check that ownership first, because channels are reused as soon as they run
 * out. Stopping a voice may also free a large clip. If the device did not open, there are no
 * channels and every lookup yields null, so voices are recorded but silent.
 */
#include "platform/sound/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <system_error>

namespace platform {

namespace {
// Maps a gain to the mixer's whole steps, 0 to 128: 0.5 gives 64. The negated test also sends NaN
// to 0, and gains above 1 are capped.
int MixVolume(float gain) {
    if (!(gain > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::min(gain, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlMixerBackend::SdlMixerBackend(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openError_ = SDL_GetError();
        return;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferSamples) != 0) {
        openError_ = Mix_GetError();
        // Undone here because the destructor returns early when the device is not open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    channels_ = Mix_AllocateChannels(kInitialChannels);
    channelOwner_.assign(static_cast<std::size_t>(channels_), 0);
}

SdlMixerBackend::~SdlMixerBackend() {
    if (!open_) return;
    // Channels must stop before their chunks are freed, and chunks go before the device closes.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::Chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    // Clip names come from designer data: never let one reach outside the sound folders.
    if (open_ && clip.find('/') == std::string::npos && clip.find("..") == std::string::npos) {
        // A clip is a WAV file, or Ogg Vorbis where it ships compressed (a browser page).
        for (const auto& folder : folders_) {
            for (const char* extension : {".wav", ".ogg"}) {
                const auto file = folder / (clip + extension);
                std::error_code error;
                // With the error code passed, a folder that cannot be read counts as not holding
                // the clip instead of throwing.
                if (!std::filesystem::is_regular_file(file, error)) continue;
                chunk = Mix_LoadWAV(file.string().c_str());
                if (chunk != nullptr) break;
            }
            if (chunk != nullptr) break;
        }
    }
    // A failed lookup is cached as null too, so a missing clip costs one disk search, not one per
    // play.
    chunks_.emplace(clip, chunk);
    return chunk;
}

bool SdlMixerBackend::HasClip(const std::string& clip) { return Chunk(clip) != nullptr; }

int SdlMixerBackend::FreeChannel() {
    for (int c = 0; c < channels_; ++c) {
        if (Mix_Playing(c) == 0) return c;
    }
    // Growth doubles the count, 16 to 32 to 64; at the limit -1 leaves the new voice silent rather
    // than cutting off another.
    if (channels_ >= kMaxChannels) return -1;
    channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
    channelOwner_.resize(static_cast<std::size_t>(channels_), 0);
    for (int c = 0; c < channels_; ++c) {
        if (Mix_Playing(c) == 0) return c;
    }
    return -1;
}

SdlMixerBackend::Pan SdlMixerBackend::PanOf(const SoundPosition& listener, float yawDegrees, const SoundPosition& source) {
    const double dx = source.x - listener.x;
    const double dy = source.y - listener.y;
    const double dz = source.z - listener.z;
    const double ground = std::hypot(dx, dz);
    Pan pan;
    // The heading of the source (0 along +z, 90 along +x) less the listener's: both turn the
    // same way as the mixer's angle.
    if (ground > 1e-6) {
        const double heading = std::atan2(dx, dz) * 180.0 / std::numbers::pi;
        pan.angle = static_cast<int>(std::lround(heading - static_cast<double>(yawDegrees)));
        // The remainder keeps its sign in C++, so a source at heading 90 with the listener at yaw
        // 180 gives -90, which becomes 270, to the left.
        pan.angle = ((pan.angle % 360) + 360) % 360;
    }
    const double distance = std::sqrt(ground * ground + dy * dy);
    pan.distance = static_cast<int>(std::lround(std::clamp(distance / kFarthestHeard, 0.0, 1.0) * 255.0));
    return pan;
}

void SdlMixerBackend::SetListener(const SoundPosition& at, float yawDegrees) {
    listener_ = at;
    listenerYaw_ = yawDegrees;
}

void SdlMixerBackend::StartVoice(int audioId, const SoundClip& clip, AudioKind, bool loop, float gain,
                                 const std::optional<SoundPosition>& position) {
    Voice voice{-1, clip.Name()};
    Mix_Chunk* chunk = Chunk(clip.Name());
    if (chunk != nullptr) {
        const int channel = FreeChannel();
        if (channel >= 0) {
            // The gain goes on before the first sample, so a silent start never blips. A channel
            // keeps its position effect from voice to voice: each voice sets its own (0, 0
            // takes it off).
            Mix_Volume(channel, MixVolume(gain));
            const Pan pan = position ? PanOf(listener_, listenerYaw_, *position) : Pan{};
            Mix_SetPosition(channel, static_cast<Sint16>(pan.angle), static_cast<Uint8>(pan.distance));
            if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel) {
                voice.channel = channel;
                // Taking over the channel disowns its previous voice: if audio 5 ran out here and
                // audio 9 starts, later calls for 5 no longer reach it.
                channelOwner_[static_cast<std::size_t>(channel)] = audioId;
            }
        }
    }
    voices_[audioId] = voice;
}

bool SdlMixerBackend::OwnsChannel(int audioId, int channel) const {
    // A channel that ran out on its own may already play a newer voice: only its owner may
    // touch it.
    return channel >= 0 && channel < channels_ && channelOwner_[static_cast<std::size_t>(channel)] == audioId;
}

void SdlMixerBackend::SetVoiceGain(int audioId, float gain) {
    const auto it = voices_.find(audioId);
    if (it == voices_.end() || !OwnsChannel(audioId, it->second.channel)) return;
    Mix_Volume(it->second.channel, MixVolume(gain));
}

void SdlMixerBackend::StopVoice(int audioId) {
    const auto it = voices_.find(audioId);
    if (it == voices_.end()) return;
    // Copied because the clip name is still needed after the map entry is erased.
    const Voice voice = it->second;
    voices_.erase(it);
    if (OwnsChannel(audioId, voice.channel)) {
        Mix_HaltChannel(voice.channel);
        channelOwner_[static_cast<std::size_t>(voice.channel)] = 0;
    }
    ReleaseIdleChunk(voice.clip);
}

void SdlMixerBackend::ReleaseIdleChunk(const std::string& clip) {
    const auto it = chunks_.find(clip);
    if (it == chunks_.end() || it->second == nullptr || it->second->alen < kKeepChunkBytes) return;
    for (int c = 0; c < channels_; ++c) {
        // The mixer still reports a channel's last chunk after it finishes, so only a playing
        // channel counts as using it.
        if (Mix_Playing(c) != 0 && Mix_GetChunk(c) == it->second) return;
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

bool SdlMixerBackend::IsVoiceSounding(int audioId) const {
    const auto it = voices_.find(audioId);
    return it != voices_.end() && OwnsChannel(audioId, it->second.channel) && Mix_Playing(it->second.channel) != 0;
}

std::optional<float> SdlMixerBackend::VoiceGain(int audioId) const {
    if (!IsVoiceSounding(audioId)) return std::nullopt;
    // A volume of -1 only queries the channel; 64 reads back as 0.5.
    return static_cast<float>(Mix_Volume(voices_.at(audioId).channel, -1)) / MIX_MAX_VOLUME;
}

}  // namespace platform
