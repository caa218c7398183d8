/*
 * Starts, replaces and mutes the game's clips through the platform's SoundPlayer. The creation
 * step applies the stored volumes, then plays each clip once at zero volume to fill the ids and
 * handles. Later plays refresh the id only, so a handle still refers to its start-up play. Music
 * plays stop the current music before starting their own, while pausing and resuming touch nothing
 * but the global music volume.
 */
#include "audio/AudioClipFiles.h"

#include "catalogue/CheckedAt.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sound/SoundPlayer.h"
#include "profile/StaticKey.h"

namespace {
// A volume key that was never stored plays at full volume.
constexpr float kDefaultGlobalVolume = 1.0f;
}  // namespace

// Looked up on each call rather than kept in a member, so a player installed as the service later
// is the one used.
platform::SoundPlayer& AudioClipFiles::Player() const {
    return GetEngine().GetServices().Get<platform::SoundPlayer>();
}

void AudioClipFiles::OnInstanceCreate() {
    SettingGlobalSoundAndMusicVolume();

    platform::SoundPlayer& player = Player();
    // Both arrays take the length of the clip list, so three clips give slots 0 to 2 and the loop
    // below can write by index. Without clips they are empty and the loop does nothing.
    storyMusicFileId.assign(storyMusicAudioClip.size(), platform::kNoAudioId);
    storyMusicFileAudio.assign(storyMusicAudioClip.size(), platform::AudioHandle());

    uiButtonSoundFileId = player.PlayUISound(uiButtonClickAudioClip, kSilentVolume);
    uiButtonSoundFileAudio = player.GetAudio(uiButtonSoundFileId);

    bankgroundMusicFileId = player.PlayMusic(backgroundMusicAudioClip, kSilentVolume, true, true, kMusicFadeSeconds,
                                             kMusicFadeSeconds, kMusicFadeSeconds);
    bankgroundMusicFileAudio = player.GetAudio(bankgroundMusicFileId);

    // Each of these replaces the music before it; the last chapter's track is left playing
    // silently until the splash asks for the background music.
    for (std::size_t i = 0; i < storyMusicAudioClip.size(); ++i) {
        storyMusicFileId[i] = player.PlayMusic(storyMusicAudioClip[i], kSilentVolume, true, false, kNoFadeInSeconds,
                                               kMusicFadeSeconds, kMusicFadeSeconds);
        storyMusicFileAudio[i] = player.GetAudio(storyMusicFileId[i]);
    }
}

void AudioClipFiles::PlayClick(const platform::Engine& engine) {
    if (AudioClipFiles* audio = instance(engine)) audio->PlayUIButtonSound();
}

void AudioClipFiles::PlayUIButtonSound() {
    platform::SoundPlayer& player = Player();
    player.StopAllUISounds();
    uiButtonSoundFileId = player.PlayUISound(uiButtonClickAudioClip, 1.0f);
}

void AudioClipFiles::PlayBackgroundMusic() {
    platform::SoundPlayer& player = Player();
    player.StopAllMusic();
    bankgroundMusicFileId = player.PlayMusic(backgroundMusicAudioClip, 1.0f, true, true, kMusicFadeSeconds,
                                             kMusicFadeSeconds, kMusicFadeSeconds);
}

void AudioClipFiles::PlayStoryMusic(int storyIndex) {
    // Both positions are checked before anything changes: a bad index leaves the music alone.
    const platform::SoundClip& clip = CheckedAt(storyMusicAudioClip, storyIndex, "story music", "story music clips");
    // A reference into the id array, so the play below records its new id in this story's slot.
    int& id = CheckedAt(storyMusicFileId, storyIndex, "story music", "story music ids");
    platform::SoundPlayer& player = Player();
    player.StopAllMusic();
    id = player.PlayMusic(clip, kStoryMusicVolume, true, false, kMusicFadeSeconds, kMusicFadeSeconds,
                          kMusicFadeSeconds);
}

// The zero is global, so music started during the pause is silent too until the volume is set
// again.
void AudioClipFiles::PauseAllMusic() { Player().SetGlobalMusicVolume(0.0f); }

// A stored 0.4 comes back as 0.4; with nothing stored the volume becomes 1.0.
void AudioClipFiles::ResumeAllMusic() {
    Player().SetGlobalMusicVolume(GetEngine().Prefs().GetFloat(StaticKey::GlobalMusicVolume, kDefaultGlobalVolume));
}

void AudioClipFiles::SettingGlobalSoundAndMusicVolume() {
    const platform::PrefsStore& prefs = GetEngine().Prefs();
    platform::SoundPlayer& player = Player();
    player.SetGlobalSoundsVolume(prefs.GetFloat(StaticKey::GlobalSoundsVolume, kDefaultGlobalVolume));
    player.SetGlobalUISoundsVolume(prefs.GetFloat(StaticKey::GlobalUISoundsVolume, kDefaultGlobalVolume));
    player.SetGlobalMusicVolume(prefs.GetFloat(StaticKey::GlobalMusicVolume, kDefaultGlobalVolume));
}
