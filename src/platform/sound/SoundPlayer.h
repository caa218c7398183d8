#pragma once

#include <array>
#include <cstddef>
#include <functional>  // std::less<> for the clip catalogue
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/AudioHandle.h"
#include "platform/sound/AudioKind.h"
#include "platform/sound/AudioState.h"
#include "platform/sound/SoundBackend.h"
#include "platform/sound/SoundClip.h"
#include "platform/sound/SoundPosition.h"

namespace platform {

// The audio manager: owns every playing audio, hands out integer ids, runs fades on real
// (unscaled) time, and holds the three global volumes. Rendering goes to a SoundBackend.
//
// Playing rule: an audio plays from its play call until it is stopped (StopAllUISounds,
// StopAllSounds, the end of its scene), its non-looping clip has run its length, or its
// fade-out has run to the end. A music that is fading out (replaced or stopped) therefore
// still plays until its fade ends. Volume 0, own or global, silences without stopping.
//
// Ids start at 1, increase with every play and are never reused; kNoAudioId (0) means
// nothing was played. The player must outlive every AudioHandle it gave out.
class SoundPlayer {
public:
    // Length assumed for a clip that was never registered.
    static constexpr float kDefaultClipLengthSeconds = 1.0f;
    // Audio slots made up front, so that Update and ordinary plays do not allocate.
    static constexpr std::size_t kReservedAudios = 64;
    // Clip names up to this length are copied into a slot without allocating.
    static constexpr std::size_t kReservedClipNameLength = 64;

    explicit SoundPlayer(std::unique_ptr<SoundBackend> backend = nullptr);  // null: headless
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // --- Clip catalogue -------------------------------------------------------------
    // Registers (or re-registers) a clip's length; audios already playing keep the length
    // they started with. Returns false, registering nothing, for an empty name or a length
    // that is negative or NaN. A length of 0 ends a non-looping play at once.
    [[nodiscard]] bool RegisterClip(std::string_view name, float lengthSeconds);
    [[nodiscard]] float ClipLength(const SoundClip& clip) const;

    // --- Playing --------------------------------------------------------------------
    // Each returns the new audio id, or kNoAudioId for an empty clip. Volumes are clamped
    // to 0..1 (NaN: 0); fade times below 0 or NaN count as 0.
    int PlayUISound(const SoundClip& clip, float volume = 1.0f);
    int PlaySound(const SoundClip& clip, float volume = 1.0f, bool loop = false,
                  const std::optional<SoundPosition>& position = std::nullopt);
    // Every music already playing fades out over currentMusicFadeOutSeconds and then
    // stops; fadeOutSeconds is this music's own fade when StopAllMusic stops it.
    // persist=false ends the music at the next OnSceneChanged.
    int PlayMusic(const SoundClip& clip, float volume, bool loop, bool persist,
                  float fadeInSeconds, float fadeOutSeconds, float currentMusicFadeOutSeconds,
                  const std::optional<SoundPosition>& position = std::nullopt);

    // --- Stopping -------------------------------------------------------------------
    void StopAllUISounds();  // at once
    void StopAllSounds();    // at once
    // Each music fades out over its own fade-out time. A fade-out already running is
    // never made longer by a later stop; it is shortened when the later one ends sooner.
    void StopAllMusic();

    // --- Engine hooks ---------------------------------------------------------------
    // Advances plays and fades by real time; the game's time scale does not reach here.
    // Negative, NaN or infinite steps count as 0. Does not allocate.
    void Update(float realDeltaSeconds);
    // The scene was replaced: non-persistent music and every in-level sound end at once;
    // persistent music and UI sounds play on.
    void OnSceneChanged();

    // --- The listener ---------------------------------------------------------------
    // Where positional sounds are heard from (the player's eye) and which way it faces, in
    // degrees (0 along +z, 90 along +x); handed to the back end, which pans and softens by it.
    void SetListener(const SoundPosition& at, float yawDegrees);

    // --- Global volumes (0..1; NaN keeps the old value) --------------------------------
    [[nodiscard]] float GlobalVolume(AudioKind kind) const;
    void SetGlobalVolume(AudioKind kind, float volume);
    [[nodiscard]] float GlobalMusicVolume() const { return GlobalVolume(AudioKind::Music); }
    [[nodiscard]] float GlobalSoundsVolume() const { return GlobalVolume(AudioKind::Sound); }
    [[nodiscard]] float GlobalUISoundsVolume() const { return GlobalVolume(AudioKind::UISound); }
    void SetGlobalMusicVolume(float volume) { SetGlobalVolume(AudioKind::Music, volume); }
    void SetGlobalSoundsVolume(float volume) { SetGlobalVolume(AudioKind::Sound, volume); }
    void SetGlobalUISoundsVolume(float volume) { SetGlobalVolume(AudioKind::UISound, volume); }

    // --- Queries --------------------------------------------------------------------
    [[nodiscard]] AudioHandle GetAudio(int id) const { return AudioHandle(this, id); }
    [[nodiscard]] bool IsIssued(int id) const { return id > kNoAudioId && id < nextId_; }
    [[nodiscard]] bool IsPlaying(int id) const;
    [[nodiscard]] std::optional<AudioState> FindAudio(int id) const;  // playing audios only
    // The newest music that is not fading out, if any.
    [[nodiscard]] std::optional<AudioState> CurrentMusic() const;
    // Every playing audio of the kind, oldest first.
    [[nodiscard]] std::vector<AudioState> PlayingAudios(AudioKind kind) const;

    // --- What was played --------------------------------------------------------------
    // One play as it started, kept after the audio ends: a short sound is over long before a
    // script asks what was heard.
    struct Played {
        AudioKind kind = AudioKind::UISound;
        SoundClip clip;
        float volume = 0.0f;  // its own volume under the global volume of its kind, at its start
    };
    // Plays remembered between two drains; beyond that the oldest are forgotten (and counted).
    static constexpr std::size_t kPlayedKept = 256;
    // The plays since the last drain, oldest first, and forgets them. `forgotten`, when given,
    // receives how many older ones did not fit.
    [[nodiscard]] std::vector<Played> DrainPlayed(std::size_t* forgotten = nullptr);

private:
    struct Audio {
        bool inUse = false;
        int id = kNoAudioId;
        AudioKind kind = AudioKind::UISound;
        std::string clipName;  // a plain string, so its reserved storage is reused
        float volume = 0.0f;
        bool loop = false;
        bool persist = false;
        double lengthSeconds = 0.0;
        double elapsedSeconds = 0.0;
        float fadeInSeconds = 0.0f;
        float fadeOutSeconds = 0.0f;
        float fade = 1.0f;
        bool fadingOut = false;
        float fadeOutFrom = 1.0f;  // fade factor when the fade-out began
        double fadeOutDuration = 0.0;
        double fadeOutElapsed = 0.0;
        float sentGain = 0.0f;  // last gain the back end was given
    };

    struct PlayRequest {
        AudioKind kind;
        const SoundClip& clip;
        float volume;
        bool loop;
        bool persist;
        float fadeInSeconds;
        float fadeOutSeconds;
        const std::optional<SoundPosition>& position;
    };

    // One remembered play, its name in storage reserved up front so remembering allocates
    // nothing.
    struct PlayedSlot {
        AudioKind kind = AudioKind::UISound;
        std::string clipName;
        float volume = 0.0f;
    };

    int Play(const PlayRequest& request);
    void Remember(const PlayRequest& request);
    Audio& AcquireSlot();
    void Finish(Audio& audio);
    void BeginFadeOut(Audio& audio, float seconds);
    void PushGain(Audio& audio);
    [[nodiscard]] float EffectiveGain(const Audio& audio) const;
    [[nodiscard]] const Audio* FindPlaying(int id) const;
    [[nodiscard]] AudioState StateOf(const Audio& audio) const;

    std::unique_ptr<SoundBackend> backend_;
    std::map<std::string, float, std::less<>> clipLengths_;
    std::vector<Audio> audios_;  // slots; a free slot is reused by the next play
    std::array<float, kAllAudioKinds.size()> globalVolumes_{1.0f, 1.0f, 1.0f};
    std::vector<PlayedSlot> played_;  // a ring of kPlayedKept
    std::size_t playedFirst_ = 0;     // the oldest remembered
    std::size_t playedCount_ = 0;
    std::size_t playedForgotten_ = 0;
    int nextId_ = kNoAudioId + 1;
};

}  // namespace platform
