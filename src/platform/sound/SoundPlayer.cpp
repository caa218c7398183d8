/*
 * Keeps the state of every audio and decides when it starts, fades and ends, using the back end
 * only for output. The three play calls lead to Play, which issues an id, logs the request, fills
 * a slot and starts the voice. Update then advances playing time and fades by real seconds, and
 * gain changes after the start go out through PushGain. Whatever ends a voiced audio goes through
 * Finish, which frees its slot and stops the voice. Slots are reused, so callers refer to an audio
 * by id.
 */
#include "platform/sound/SoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sound/HeadlessSoundBackend.h"

namespace platform {

namespace {

std::size_t IndexOf(AudioKind kind) { return static_cast<std::size_t>(kind); }

// Volumes outside 0..1 are clamped; a NaN volume plays silent rather than loud.
float SanitizeVolume(float volume) {
    if (std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

// NaN fails the comparison, so it becomes 0 just as a negative time does, meaning no fade.
float SanitizeSeconds(float seconds) { return seconds > 0.0f ? seconds : 0.0f; }

}  // namespace

SoundPlayer::SoundPlayer(std::unique_ptr<SoundBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessSoundBackend>()) {
    // Slots and name buffers are set up here so that later plays can reuse them; a longer name or
    // a full pool still grows.
    audios_.resize(kReservedAudios);
    for (Audio& audio : audios_) audio.clipName.reserve(kReservedClipNameLength);
    played_.resize(kPlayedKept);
    for (PlayedSlot& slot : played_) slot.clipName.reserve(kReservedClipNameLength);
}

SoundPlayer::~SoundPlayer() {
    // Keeps the back-end contract: every started voice is stopped exactly once.
    for (Audio& audio : audios_) {
        if (audio.inUse) Finish(audio);
    }
}

bool SoundPlayer::RegisterClip(std::string_view name, float lengthSeconds) {
    // A length of 0 is accepted: a non-looping play of such a clip gets an id but is never voiced.
    if (name.empty() || std::isnan(lengthSeconds) || lengthSeconds < 0.0f) return false;
    const auto found = clipLengths_.find(name);
    if (found != clipLengths_.end()) {
        // Affects later plays only, since an audio already playing keeps the length that Play
        // copied.
        found->second = lengthSeconds;
    } else {
        clipLengths_.emplace(std::string(name), lengthSeconds);
    }
    return true;
}

float SoundPlayer::ClipLength(const SoundClip& clip) const {
    const auto found = clipLengths_.find(clip.Name());
    return found != clipLengths_.end() ? found->second : kDefaultClipLengthSeconds;
}

int SoundPlayer::PlayUISound(const SoundClip& clip, float volume) {
    // A click that loads a scene is still heard in the next one.
    return Play({AudioKind::UISound, clip, volume, false, true, 0.0f, 0.0f, std::nullopt});
}

int SoundPlayer::PlaySound(const SoundClip& clip, float volume, bool loop,
                           const std::optional<SoundPosition>& position) {
    // In-level effects belong to their scene.
    return Play({AudioKind::Sound, clip, volume, loop, false, 0.0f, 0.0f, position});
}

int SoundPlayer::PlayMusic(const SoundClip& clip, float volume, bool loop, bool persist,
                           float fadeInSeconds, float fadeOutSeconds,
                           float currentMusicFadeOutSeconds,
                           const std::optional<SoundPosition>& position) {
    // Tested before the loop so that an empty clip leaves the current music playing; the same test
    // in Play would come too late.
    if (clip.IsEmpty()) return kNoAudioId;
    const float replacedFade = SanitizeSeconds(currentMusicFadeOutSeconds);
    // By index: a fade-out of 0 frees the slot at once, and the new music may reuse it.
    for (std::size_t i = 0; i < audios_.size(); ++i) {
        if (audios_[i].inUse && audios_[i].kind == AudioKind::Music) {
            BeginFadeOut(audios_[i], replacedFade);
        }
    }
    return Play({AudioKind::Music, clip, volume, loop, persist, fadeInSeconds, fadeOutSeconds,
                 position});
}

int SoundPlayer::Play(const PlayRequest& request) {
    if (request.clip.IsEmpty()) return kNoAudioId;
    // Ids are never reused; should they ever run out, further plays do nothing.
    if (nextId_ == std::numeric_limits<int>::max()) return kNoAudioId;
    const int id = nextId_++;
    // Logged before the length test, so a play that is over at once still shows up in DrainPlayed.
    Remember(request);
    const double length = ClipLength(request.clip);
    if (!request.loop && length <= 0.0) return id;  // over before it starts: never voiced

    // The slot may hold the values of an ended audio, so each playback field is set again below.
    Audio& audio = AcquireSlot();
    audio.inUse = true;
    audio.id = id;
    audio.kind = request.kind;
    audio.clipName.assign(request.clip.Name());
    audio.volume = SanitizeVolume(request.volume);
    audio.loop = request.loop;
    audio.persist = request.persist;
    audio.lengthSeconds = length;
    audio.elapsedSeconds = 0.0;
    audio.fadeInSeconds = SanitizeSeconds(request.fadeInSeconds);
    // Applies when StopAllMusic ends this audio; music that replaces it brings its own fade time.
    audio.fadeOutSeconds = SanitizeSeconds(request.fadeOutSeconds);
    // With a fade-in the voice starts silent, and Update raises the factor from the elapsed time.
    audio.fade = audio.fadeInSeconds > 0.0f ? 0.0f : 1.0f;
    audio.fadingOut = false;
    audio.fadeOutFrom = 1.0f;
    audio.fadeOutDuration = 0.0;
    audio.fadeOutElapsed = 0.0;
    // sentGain holds the gain the back end was last given, which lets PushGain skip calls that
    // change nothing.
    audio.sentGain = EffectiveGain(audio);
    backend_->StartVoice(id, request.clip, audio.kind, audio.loop, audio.sentGain,
                         request.position);
    return id;
}

// played_ is a ring that gives up its oldest entry when full. With 4 slots, all used and the first
// at 3, the first moves to 0, the count drops to 3, and the new entry lands at (0 + 3) % 4 = 3,
// the slot just given up.
void SoundPlayer::Remember(const PlayRequest& request) {
    if (playedCount_ == played_.size()) {
        playedFirst_ = (playedFirst_ + 1) % played_.size();
        --playedCount_;
        ++playedForgotten_;
    }
    PlayedSlot& slot = played_[(playedFirst_ + playedCount_) % played_.size()];
    ++playedCount_;
    slot.kind = request.kind;
    slot.clipName.assign(request.clip.Name());
    // The volume as it stood at the moment of the play, without any fade; later changes to the
    // global volume do not alter it.
    slot.volume = SanitizeVolume(request.volume) * GlobalVolume(request.kind);
}

// Returns the logged plays oldest first and empties the log. The count of forgotten plays restarts
// as well, even when the caller passes null and does not read it.
std::vector<SoundPlayer::Played> SoundPlayer::DrainPlayed(std::size_t* forgotten) {
    std::vector<Played> plays;
    plays.reserve(playedCount_);
    for (std::size_t i = 0; i < playedCount_; ++i) {
        const PlayedSlot& slot = played_[(playedFirst_ + i) % played_.size()];
        plays.push_back({slot.kind, SoundClip(slot.clipName), slot.volume});
    }
    if (forgotten != nullptr) *forgotten = playedForgotten_;
    playedFirst_ = 0;
    playedCount_ = 0;
    playedForgotten_ = 0;
    return plays;
}

void SoundPlayer::SetListener(const SoundPosition& at, float yawDegrees) {
    // One bad coordinate or angle rejects the whole update, so the back end keeps its previous
    // listener.
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) || !std::isfinite(yawDegrees)) return;
    backend_->SetListener(at, yawDegrees);
}

// Does not mark the slot as taken: until Play sets inUse, another call could return the same one.
SoundPlayer::Audio& SoundPlayer::AcquireSlot() {
    const auto free = std::find_if(audios_.begin(), audios_.end(),
                                   [](const Audio& audio) { return !audio.inUse; });
    if (free != audios_.end()) return *free;
    return audios_.emplace_back();
}

// Call only on a slot in use, as a second call would send a second StopVoice for the same id. The
// slot keeps its old id and values, so inUse must be tested before they are read.
void SoundPlayer::Finish(Audio& audio) {
    audio.inUse = false;
    backend_->StopVoice(audio.id);
}

void SoundPlayer::BeginFadeOut(Audio& audio, float seconds) {
    if (seconds <= 0.0f) {
        Finish(audio);
        return;
    }
    // A fade-out already under way is only ever shortened. With 0.5 seconds left, a request for 2
    // changes nothing; with 2 left, a request for 0.5 starts a new fade.
    if (audio.fadingOut && audio.fadeOutDuration - audio.fadeOutElapsed <= seconds) return;
    audio.fadingOut = true;
    // Starting from the current factor avoids a jump: music still fading in at 0.4 goes down from
    // 0.4.
    audio.fadeOutFrom = audio.fade;
    audio.fadeOutDuration = seconds;
    audio.fadeOutElapsed = 0.0;
}

void SoundPlayer::StopAllUISounds() {
    for (Audio& audio : audios_) {
        if (audio.inUse && audio.kind == AudioKind::UISound) Finish(audio);
    }
}

void SoundPlayer::StopAllSounds() {
    for (Audio& audio : audios_) {
        if (audio.inUse && audio.kind == AudioKind::Sound) Finish(audio);
    }
}

// Each track uses the fade-out time given when it was played, and a time of 0 ends it at once.
void SoundPlayer::StopAllMusic() {
    for (Audio& audio : audios_) {
        if (audio.inUse && audio.kind == AudioKind::Music) {
            BeginFadeOut(audio, audio.fadeOutSeconds);
        }
    }
}

void SoundPlayer::Update(float realDeltaSeconds) {
    // Zero, negative, NaN and infinite steps are dropped, so elapsed time never runs backwards or
    // turns into NaN.
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds <= 0.0f) return;
    const double step = realDeltaSeconds;
    for (Audio& audio : audios_) {
        if (!audio.inUse) continue;
        audio.elapsedSeconds += step;
        // Reaching the clip's length ends the audio even in the middle of a fade-out. A looping
        // audio has no such end and plays until it is stopped or faded out.
        if (!audio.loop && audio.elapsedSeconds >= audio.lengthSeconds) {
            Finish(audio);
            continue;
        }
        if (audio.fadingOut) {
            audio.fadeOutElapsed += step;
            if (audio.fadeOutElapsed >= audio.fadeOutDuration) {
                Finish(audio);
                continue;
            }
            // From 0.8, with 0.5 of 2 seconds gone, the factor is 0.8 x 0.75 = 0.6. The duration
            // is above 0 here because BeginFadeOut finishes the audio at once otherwise.
            audio.fade = audio.fadeOutFrom *
                         static_cast<float>(1.0 - audio.fadeOutElapsed / audio.fadeOutDuration);
        } else if (audio.fadeInSeconds > 0.0f) {
            // At 0.5 of 2 seconds the factor is 0.25, and the minimum holds it at 1 afterwards.
            // Elapsed time does not restart when a clip loops, so the fade-in happens once.
            audio.fade =
                static_cast<float>(std::min(1.0, audio.elapsedSeconds / audio.fadeInSeconds));
        }
        PushGain(audio);
    }
}

// Audio that does not persist is cut without a fade, including music that was given a fade-out
// time.
void SoundPlayer::OnSceneChanged() {
    for (Audio& audio : audios_) {
        if (audio.inUse && !audio.persist) Finish(audio);
    }
}

float SoundPlayer::GlobalVolume(AudioKind kind) const { return globalVolumes_.at(IndexOf(kind)); }

void SoundPlayer::SetGlobalVolume(AudioKind kind, float volume) {
    // NaN leaves the old setting in place, whereas SanitizeVolume would turn it into silence.
    if (std::isnan(volume)) return;
    globalVolumes_.at(IndexOf(kind)) = std::clamp(volume, 0.0f, 1.0f);
    // Pushed now so that the change is heard without waiting for the next Update.
    for (Audio& audio : audios_) {
        if (audio.inUse && audio.kind == kind) PushGain(audio);
    }
}

float SoundPlayer::EffectiveGain(const Audio& audio) const {
    return audio.volume * audio.fade * GlobalVolume(audio.kind);
}

void SoundPlayer::PushGain(Audio& audio) {
    const float gain = EffectiveGain(audio);
    // Exact comparison is enough, since unchanged factors give the same product; a steady audio
    // thus causes no back-end calls.
    if (gain == audio.sentGain) return;
    audio.sentGain = gain;
    backend_->SetVoiceGain(audio.id, gain);
}

const SoundPlayer::Audio* SoundPlayer::FindPlaying(int id) const {
    if (!IsIssued(id)) return nullptr;
    for (const Audio& audio : audios_) {
        // The id alone does not prove that the audio plays, because a finished slot keeps its id
        // until it is reused.
        if (audio.inUse && audio.id == id) return &audio;
    }
    return nullptr;
}

bool SoundPlayer::IsPlaying(int id) const { return FindPlaying(id) != nullptr; }

std::optional<AudioState> SoundPlayer::FindAudio(int id) const {
    const Audio* audio = FindPlaying(id);
    if (audio == nullptr) return std::nullopt;
    return StateOf(*audio);
}

// Tracks on their way out are skipped, so during a cross-fade the incoming one is reported. Ids
// only increase, so the highest is the newest.
std::optional<AudioState> SoundPlayer::CurrentMusic() const {
    const Audio* newest = nullptr;
    for (const Audio& audio : audios_) {
        if (audio.inUse && audio.kind == AudioKind::Music && !audio.fadingOut &&
            (newest == nullptr || audio.id > newest->id)) {
            newest = &audio;
        }
    }
    if (newest == nullptr) return std::nullopt;
    return StateOf(*newest);
}

std::vector<AudioState> SoundPlayer::PlayingAudios(AudioKind kind) const {
    std::vector<AudioState> states;
    for (const Audio& audio : audios_) {
        if (audio.inUse && audio.kind == kind) states.push_back(StateOf(audio));
    }
    // Reused slots put newer audio ahead of older, so sorting by id restores the order of play.
    std::sort(states.begin(), states.end(),
              [](const AudioState& a, const AudioState& b) { return a.id < b.id; });
    return states;
}

AudioState SoundPlayer::StateOf(const Audio& audio) const {
    AudioState state;
    state.id = audio.id;
    state.kind = audio.kind;
    state.clip = SoundClip(audio.clipName);
    state.volume = audio.volume;
    state.fade = audio.fade;
    state.effectiveVolume = EffectiveGain(audio);
    state.loop = audio.loop;
    state.persist = audio.persist;
    state.fadingOut = audio.fadingOut;
    state.elapsedSeconds = audio.elapsedSeconds;
    return state;
}

}  // namespace platform
