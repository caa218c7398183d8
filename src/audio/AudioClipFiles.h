#pragma once

#include <vector>

#include "platform/engine/Singleton.h"
#include "platform/sound/AudioHandle.h"
#include "platform/sound/SoundClip.h"

namespace platform {
class Engine;
class SoundPlayer;
}

// The game's audio front on the SoundPlayer: the button click, the background music of the
// splash, loading and menu scenes, one music track per story chapter, and the stored global
// volumes. It must be present in the splash scene.
//
// Its start-up runs in its creation step, so it is over before any component of the splash
// scene has its first frame: the silent start-up plays never cut off the background music that
// the splash asks for.
class AudioClipFiles : public platform::PersistentSingleton<AudioClipFiles> {
public:
    // --- designer-set clips ---
    platform::SoundClip uiButtonClickAudioClip;
    platform::SoundClip backgroundMusicAudioClip;
    std::vector<platform::SoundClip> storyMusicAudioClip;  // by story index

    // --- set by the plays ---
    int uiButtonSoundFileId = platform::kNoAudioId;     // the last click played
    platform::AudioHandle uiButtonSoundFileAudio;        // the start-up click
    int bankgroundMusicFileId = platform::kNoAudioId;   // the last background music started
    platform::AudioHandle bankgroundMusicFileAudio;      // the start-up background music
    std::vector<int> storyMusicFileId;                   // by story: the last music started
    std::vector<platform::AudioHandle> storyMusicFileAudio;  // by story: the start-up music

    // Cuts off any click still sounding and plays the click at full volume.
    void PlayUIButtonSound();
    // The click of a button handler: PlayUIButtonSound on the engine's instance, or nothing
    // when the game has no audio front (a handler never stops for want of its click).
    static void PlayClick(const platform::Engine& engine);
    // Replaces the playing music with the background music (full volume, kept across scenes).
    void PlayBackgroundMusic();
    // Replaces the playing music with the chapter's track (at kStoryMusicVolume, ending with
    // its scene). Throws std::out_of_range, changing nothing, for a story without a track.
    void PlayStoryMusic(int storyIndex);
    // Silences music without stopping it; nothing is stored.
    void PauseAllMusic();
    // Brings music back to the stored music volume, so music switched off stays off.
    void ResumeAllMusic();
    // Applies the three stored global volumes (each 1.0 when absent).
    void SettingGlobalSoundAndMusicVolume();

    // A chapter's track plays at this share of the global music volume, under the menu music.
    static constexpr float kStoryMusicVolume = 0.3f;
    // Fade-in, own fade-out, and fade-out of the music being replaced, for every music play.
    static constexpr float kMusicFadeSeconds = 1.0f;

protected:
    void OnInstanceCreate() override;

private:
    // Start-up plays are silent: they only make the ids and handles exist.
    static constexpr float kSilentVolume = 0.0f;
    // The start-up chapter tracks start at once.
    static constexpr float kNoFadeInSeconds = 0.0f;

    [[nodiscard]] platform::SoundPlayer& Player() const;
};
