/*
 * Runs the audio front inside a small simulated game and reads the outcome back from the sound
 * player. AddAudioObject fills a scene with the component and its clips, world.Start() creates it,
 * and the tests then call it through its per-engine instance. The audio id links the two sides:
 * the component records the id of its latest play, and the tests look that id up in the player.
 * The component's handles keep naming the start-up plays, so after a later play an id and its
 * handle differ.
 */
#include "audio/AudioClipFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/sound/SoundPlayer.h"
#include "profile/StaticKey.h"
#include "support/GameWorld.h"

namespace {

using platform::AudioKind;
using platform::SoundClip;
using testsupport::GameWorld;

// Slack for volumes that may carry float rounding, such as a product of two factors; full and zero
// volume are mostly compared exactly.
constexpr float kTolerance = 1e-4f;

// What the splash scene does on its first frame: it asks for the background music.
class StartsBackgroundMusic : public platform::Component {
protected:
    // The instance is dereferenced unchecked, so it has to exist before the before-first-frame
    // steps run. It is set during creation, which is why the order of the objects in the scene
    // does not matter here.
    void OnStart() override { AudioClipFiles::instance(GetEngine())->PlayBackgroundMusic(); }
};

void AddAudioObject(platform::Engine& engine, platform::Scene& scene) {
    // The clips are assigned after AddComponent has returned, yet the start-up plays cover all of
    // them, so those plays must not happen inside AddComponent itself.
    auto& audio = scene.AddRoot(engine, "AudioClipFiles").AddComponent<AudioClipFiles>();
    audio.uiButtonClickAudioClip = SoundClip("click");
    audio.backgroundMusicAudioClip = SoundClip("menu_music");
    // The position in this list is the story number: PlayStoryMusic(2) plays "story2". Three
    // entries make 0 to 2 the valid range.
    audio.storyMusicAudioClip = {SoundClip("story0"), SoundClip("story1"), SoundClip("story2")};
}

// A game whose first scene holds the audio front with a click, the menu music and three
// chapter tracks; "Level" is an empty scene to change to.
class AudioClipFilesTest : public ::testing::Test {
protected:
    AudioClipFilesTest() {
        // EXPECT is used because a failing ASSERT returns from the enclosing function in a way a
        // constructor does not allow. The music gets 120 against the few seconds a test runs, so a
        // track that vanishes was replaced or ended with its scene and did not simply run out.
        EXPECT_TRUE(world.Sound().RegisterClip("click", 0.25f));
        for (const char* music : {"menu_music", "story0", "story1", "story2"}) {
            EXPECT_TRUE(world.Sound().RegisterClip(music, 120.0f));
        }
        world.AddScene("Splash", AddAudioObject);
        world.AddScene("Level", [](platform::Engine&, platform::Scene&) {});
    }

    // Dereferences the instance without a check, so a test must call world.Start() first. The
    // reference is to the live component, whose recorded ids change with later plays; a test that
    // needs an old id copies it before playing again.
    AudioClipFiles& Audio() { return *AudioClipFiles::instance(world.Engine()); }
    // Gives a snapshot, not a live view, so call it again after time has passed. It is empty once
    // the player no longer has the audio, which is how the tests see that a fade or a scene has
    // ended.
    std::optional<platform::AudioState> Find(int id) { return world.Sound().FindAudio(id); }
    std::vector<platform::AudioState> Playing(AudioKind kind) { return world.Sound().PlayingAudios(kind); }

    GameWorld world;
};

TEST_F(AudioClipFilesTest, StartUpRunsAtCreationSilentlyAndEachMusicReplacesTheOneBefore) {
    world.Start();  // creation steps only: no frame, so no before-first-frame step has run
    const AudioClipFiles& audio = Audio();

    const auto click = Find(audio.uiButtonSoundFileId);
    ASSERT_TRUE(click);
    // No later click has been played yet, so the handle and the recorded id still name the same
    // audio.
    EXPECT_EQ(audio.uiButtonSoundFileAudio.Id(), audio.uiButtonSoundFileId);
    EXPECT_EQ(click->volume, 0.0f);

    ASSERT_EQ(audio.storyMusicFileId.size(), 3u);
    ASSERT_EQ(audio.storyMusicFileAudio.size(), 3u);
    // Gathers the four start-up plays in their expected order: the menu music, then stories 0, 1
    // and 2.
    std::vector<int> musicIds = {audio.bankgroundMusicFileId};
    EXPECT_EQ(audio.bankgroundMusicFileAudio.Id(), audio.bankgroundMusicFileId);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.storyMusicFileAudio[i].Id(), audio.storyMusicFileId[i]) << i;
        musicIds.push_back(audio.storyMusicFileId[i]);
    }
    // Played in order, all silent; every one but the last was replaced and fades out.
    for (std::size_t i = 0; i < musicIds.size(); ++i) {
        const auto music = Find(musicIds[i]);
        ASSERT_TRUE(music) << i;
        EXPECT_EQ(music->volume, 0.0f) << i;
        // With four ids, i + 1 < 4 holds for 0, 1 and 2 and fails for 3, so the last play alone
        // must not be fading.
        EXPECT_EQ(music->fadingOut, i + 1 < musicIds.size()) << i;
        if (i > 0) {
            // A later play gets a higher id, so rising ids prove the order of the plays.
            EXPECT_GT(musicIds[i], musicIds[i - 1]);
        }
    }
    // The menu music was replaced but can still be found, because no time has run for its fade. It
    // is marked to outlive its scene, while story music is not.
    EXPECT_TRUE(Find(audio.bankgroundMusicFileId)->persist);
    EXPECT_FALSE(Find(audio.storyMusicFileId[2])->persist);
    EXPECT_EQ(world.Sound().CurrentMusic()->clip, SoundClip("story2"));

    // Just past the one-second fade: the three replaced tracks are gone and story 2 is left,
    // silent but still playing.
    world.RunSeconds(1.1);
    EXPECT_FALSE(audio.bankgroundMusicFileAudio.IsPlaying());
    ASSERT_EQ(Playing(AudioKind::Music).size(), 1u);
    EXPECT_EQ(Playing(AudioKind::Music)[0].id, audio.storyMusicFileId[2]);
}

// No time runs between the two clicks, so the first cannot have ended by itself; finding a single
// UI sound at the end shows that the second play stopped it.
TEST_F(AudioClipFilesTest, ClickCutsOffTheClickStillSounding) {
    world.Start();
    const int startUpClick = Audio().uiButtonSoundFileId;
    Audio().PlayUIButtonSound();
    const int first = Audio().uiButtonSoundFileId;
    Audio().PlayUIButtonSound();
    const int second = Audio().uiButtonSoundFileId;
    EXPECT_NE(first, second);
    // The handle still names the silent start-up click, which the first audible click has already
    // cut off. Playing state of the newest click has to be looked up through the recorded id
    // instead.
    EXPECT_FALSE(Audio().uiButtonSoundFileAudio.IsPlaying());
    EXPECT_EQ(Audio().uiButtonSoundFileAudio.Id(), startUpClick);
    const auto clicks = Playing(AudioKind::UISound);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].id, second);
    EXPECT_EQ(clicks[0].volume, 1.0f);
}

TEST_F(AudioClipFilesTest, StoryMusicReplacesThePlayingMusicAndRecordsItsIdForThatStory) {
    world.Start();
    world.RunFrames(1);
    Audio().PlayBackgroundMusic();
    // Lets the start-up tracks finish fading, so the menu music is what the story music replaces.
    world.RunSeconds(2);
    const int background = Audio().bankgroundMusicFileId;
    // A copy is needed, because PlayStoryMusic writes the new id into the component's own list.
    const std::vector<int> before = Audio().storyMusicFileId;

    Audio().PlayStoryMusic(2);
    const int story = Audio().storyMusicFileId[2];
    EXPECT_NE(story, before[2]);
    EXPECT_EQ(Audio().storyMusicFileId[0], before[0]);
    EXPECT_EQ(Audio().storyMusicFileId[1], before[1]);
    EXPECT_EQ(Audio().storyMusicFileAudio[2].Id(), before[2]);  // start-up handles stay
    const auto current = world.Sound().CurrentMusic();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->id, story);
    EXPECT_EQ(current->clip, SoundClip("story2"));
    EXPECT_NEAR(current->volume, AudioClipFiles::kStoryMusicVolume, kTolerance);
    EXPECT_TRUE(current->loop);
    EXPECT_FALSE(current->persist);

    // The menu music fades out over one second.
    world.RunSeconds(0.5);
    ASSERT_TRUE(Find(background));
    EXPECT_TRUE(Find(background)->fadingOut);
    // Together with the half second before, 1.05 seconds have passed, just over the length of the
    // fade.
    world.RunSeconds(0.55);
    EXPECT_FALSE(Find(background));

    // Chapter music ends with its scene.
    world.LoadScene("Level");
    EXPECT_FALSE(Find(story));
}

TEST_F(AudioClipFilesTest, StoryWithoutATrackIsRejectedWithOneLogLineAndTheMusicPlaysOn) {
    world.Start();
    world.RunFrames(1);
    Audio().PlayBackgroundMusic();
    const int background = Audio().bankgroundMusicFileId;
    const std::vector<int> ids = Audio().storyMusicFileId;
    // 3 is the first position past the valid 0 to 2, and -1 lies just below it.
    for (int bad : {3, -1}) {
        EXPECT_FALSE(world.Input("PlayStoryMusic", [&] { Audio().PlayStoryMusic(bad); })) << bad;
        // Draining also empties the log, so the second round counts its own line alone.
        const auto log = world.DrainLog();
        ASSERT_EQ(log.size(), 1u) << bad;
        EXPECT_NE(log[0].find("outside the 3 story music clips"), std::string::npos) << log[0];
        EXPECT_EQ(world.Sound().CurrentMusic()->id, background) << bad;
        // A rejected call must fail before it touches the player or the ids: the menu music is
        // neither replaced nor put into a fade.
        EXPECT_FALSE(Find(background)->fadingOut) << bad;
        EXPECT_EQ(Audio().storyMusicFileId, ids) << bad;
    }
}

struct VolumeCase {
    const char* name;
    // Absent and 0 are different cases: an absent value means full volume, a stored 0 means
    // switched off.
    std::optional<float> sounds, uiSounds, music;  // stored values; nothing: absent
    float expectedSounds, expectedUiSounds, expectedMusic;
};

TEST(AudioClipFilesVolumeTest, StoredVolumesApplyAtStartUpAndResumeRestoresTheStoredMusicVolume) {
    const std::vector<VolumeCase> cases = {
        {"fresh profile plays at full volume", {}, {}, {}, 1.0f, 1.0f, 1.0f},
        {"all switched off", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"music off, sounds on", 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f},
        {"sounds off, music on", 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const VolumeCase& c : cases) {
        // Each case gets its own world, so stored values and playing audio cannot leak into the
        // next one.
        GameWorld world;
        world.AddScene("Splash", AddAudioObject);
        // The profile has to be filled before Start, because the volumes are applied during
        // start-up. An empty optional leaves its key unwritten instead of storing a default.
        if (c.sounds) world.Prefs().SetFloat(StaticKey::GlobalSoundsVolume, *c.sounds);
        if (c.uiSounds) world.Prefs().SetFloat(StaticKey::GlobalUISoundsVolume, *c.uiSounds);
        if (c.music) world.Prefs().SetFloat(StaticKey::GlobalMusicVolume, *c.music);
        world.Start();
        platform::SoundPlayer& sound = world.Sound();
        EXPECT_EQ(sound.GlobalSoundsVolume(), c.expectedSounds) << c.name;
        EXPECT_EQ(sound.GlobalUISoundsVolume(), c.expectedUiSounds) << c.name;
        EXPECT_EQ(sound.GlobalMusicVolume(), c.expectedMusic) << c.name;

        AudioClipFiles& audio = *AudioClipFiles::instance(world.Engine());
        audio.PlayStoryMusic(0);
        world.RunSeconds(1.5);
        const auto story = sound.FindAudio(audio.storyMusicFileId[0]);
        ASSERT_TRUE(story) << c.name;
        // The audio's own volume is multiplied by the global one: with music switched off the
        // product is kStoryMusicVolume * 0 = 0, although the track is playing.
        EXPECT_NEAR(story->effectiveVolume, AudioClipFiles::kStoryMusicVolume * c.expectedMusic, kTolerance) << c.name;

        // Pausing turns the global music volume to 0 and leaves the stored value alone. Resuming
        // reads that value back, so it yields 1 or 0 depending on the case rather than always full
        // volume.
        audio.PauseAllMusic();
        EXPECT_EQ(sound.GlobalMusicVolume(), 0.0f) << c.name;
        EXPECT_TRUE(sound.FindAudio(audio.storyMusicFileId[0])) << c.name << ": paused music keeps playing, silent";
        audio.ResumeAllMusic();
        // Music switched off in the settings stays off after a resume.
        EXPECT_EQ(sound.GlobalMusicVolume(), c.expectedMusic) << c.name;
        EXPECT_EQ(sound.GlobalSoundsVolume(), c.expectedSounds) << c.name;
    }
}

TEST_F(AudioClipFilesTest, SettingTheVolumesReadsTheProfileAgain) {
    world.Start();
    EXPECT_EQ(world.Sound().GlobalMusicVolume(), 1.0f);
    world.Prefs().SetFloat(StaticKey::GlobalMusicVolume, 0.0f);
    world.Prefs().SetFloat(StaticKey::GlobalUISoundsVolume, 0.0f);
    Audio().SettingGlobalSoundAndMusicVolume();
    EXPECT_EQ(world.Sound().GlobalMusicVolume(), 0.0f);
    EXPECT_EQ(world.Sound().GlobalUISoundsVolume(), 0.0f);
    // The sounds volume was never stored, so reading the profile again still gives the default of
    // 1, while the two stored zeros take effect.
    EXPECT_EQ(world.Sound().GlobalSoundsVolume(), 1.0f);
}

// Whichever of the two objects comes first in the splash scene, the start-up's silent plays
// are over before the splash asks for the menu music, so the music is heard from the splash on.
TEST(AudioClipFilesSplashTest, BackgroundMusicIsHeardFromTheSplashOn) {
    // Builds the scene in both object orders, since the order could decide whose step runs first.
    for (const bool splashFirst : {true, false}) {
        GameWorld world;
        ASSERT_TRUE(world.Sound().RegisterClip("menu_music", 120.0f));
        world.AddScene("Splash", [splashFirst](platform::Engine& engine, platform::Scene& scene) {
            if (splashFirst) scene.AddRoot(engine, "Splash").AddComponent<StartsBackgroundMusic>();
            AddAudioObject(engine, scene);
            if (!splashFirst) scene.AddRoot(engine, "Splash").AddComponent<StartsBackgroundMusic>();
        });
        world.AddScene("Loading", [](platform::Engine&, platform::Scene&) {});
        world.Start();
        world.RunFrames(1);
        const AudioClipFiles& audio = *AudioClipFiles::instance(world.Engine());
        const auto current = world.Sound().CurrentMusic();
        ASSERT_TRUE(current) << splashFirst;
        EXPECT_EQ(current->id, audio.bankgroundMusicFileId) << splashFirst;
        EXPECT_EQ(current->clip, SoundClip("menu_music")) << splashFirst;
        // The start-up has already played the same clip silently, so the clip alone proves
        // nothing; the volume of 1 shows that the current audio is the one the splash asked for.
        EXPECT_EQ(current->volume, 1.0f) << splashFirst;

        world.RunSeconds(1.5);
        world.LoadScene("Loading");
        world.RunSeconds(1.0);
        const auto music = world.Sound().PlayingAudios(AudioKind::Music);
        // The persistent menu music survives the scene change, and by now the start-up tracks have
        // faded out, which leaves one audio.
        ASSERT_EQ(music.size(), 1u) << splashFirst;
        EXPECT_EQ(music[0].id, audio.bankgroundMusicFileId) << splashFirst;
        EXPECT_NEAR(music[0].effectiveVolume, 1.0f, kTolerance) << splashFirst;
        EXPECT_TRUE(world.DrainLog().empty()) << splashFirst;
    }
}

}  // namespace
