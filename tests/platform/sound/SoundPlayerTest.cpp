/*
 * Drives a SoundPlayer through simulated time and checks what it reports about its audios: ids,
 * volumes, fades, endings and the log of plays. Time moves only through Update, so a case plays
 * something, steps by chosen amounts and reads the state back by id, which makes the timings
 * repeatable. Plays of the three kinds draw ids from one sequence, and an id stays valid after its
 * audio has ended. The effective volume is the product of own volume, fade factor and the global
 * volume of the kind. Parameterised suites repeat one scenario over lengths, fades, kinds or
 * persist flags.
 */
#include "platform/sound/SoundPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
namespace {

// Allows for rounding in products and summed steps. Values that should come back unchanged, or be
// exactly 0 or 1, are mostly compared with EXPECT_EQ instead.
constexpr float kTolerance = 1e-5f;

SoundClip Clip(const char* name) { return SoundClip(name); }

// A player with the clips most cases use: a short click and two long music tracks.
class SoundPlayerTest : public ::testing::Test {
protected:
    // Uses EXPECT because the ASSERT macros return from the function on failure, which a
    // constructor does not allow.
    SoundPlayerTest() {
        EXPECT_TRUE(player.RegisterClip("click", 0.25f));
        EXPECT_TRUE(player.RegisterClip("menu_music", 120.0f));
        EXPECT_TRUE(player.RegisterClip("story_music", 120.0f));
        EXPECT_TRUE(player.RegisterClip("shot", 0.5f));
    }

    // An id without state gives NaN, which equals nothing and is near nothing, so a comparison
    // with an expected volume fails instead of passing by luck or dereferencing an empty optional.
    float Effective(int id) const {
        const auto state = player.FindAudio(id);
        return state ? state->effectiveVolume : std::numeric_limits<float>::quiet_NaN();
    }

    // Always loops, so the 120 s clip length never ends the music. By default it starts at full
    // fade and gives any music before it a 1 s replacement fade.
    int PlayMenuMusic(float volume = 1.0f, bool persist = true, float fadeIn = 0.0f,
                      float fadeOut = 1.0f, float replaceFade = 1.0f) {
        return player.PlayMusic(Clip("menu_music"), volume, true, persist, fadeIn, fadeOut,
                                replaceFade);
    }

    SoundPlayer player;
};

TEST_F(SoundPlayerTest, PlaysAreRememberedAfterTheyEndUntilDrainedAtTheirVolumeUnderTheirKinds) {
    player.SetGlobalSoundsVolume(0.5f);
    player.PlaySound(Clip("shot"), 0.8f);
    player.PlayUISound(Clip("click"));
    player.PlaySound(Clip(""), 1.0f);  // nothing played, nothing remembered
    // One second outlasts both the 0.5 s shot and the 0.25 s click, so the drain below cannot be
    // reading from audios that are still playing.
    player.Update(1.0f);               // both have ended
    const auto plays = player.DrainPlayed();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].kind, AudioKind::Sound);
    EXPECT_EQ(plays[0].clip, Clip("shot"));
    // The log holds the volume after the global factor: 0.8 * 0.5 = 0.4. The UI sound below stays
    // at 1.0 because the sounds volume does not apply to its kind.
    EXPECT_NEAR(plays[0].volume, 0.4f, kTolerance);
    EXPECT_EQ(plays[1].kind, AudioKind::UISound);
    EXPECT_NEAR(plays[1].volume, 1.0f, kTolerance);
    EXPECT_TRUE(player.DrainPlayed().empty()) << "a drain forgets what it returned";
}

TEST_F(SoundPlayerTest, PlaysBeyondWhatIsKeptForgetTheOldestAndCountThem) {
    const std::size_t extra = 3;
    // The first three plays are clicks and the remaining kPlayedKept are shots. If exactly the
    // oldest three are dropped, no click is left at the front.
    for (std::size_t i = 0; i < SoundPlayer::kPlayedKept + extra; ++i) {
        player.PlaySound(Clip(i < extra ? "click" : "shot"));
        // Ends the play before the next one starts, so the log is what fills up here and not the
        // set of playing audios.
        player.Update(1.0f);
    }
    std::size_t forgotten = 0;
    const auto plays = player.DrainPlayed(&forgotten);
    EXPECT_EQ(forgotten, extra);
    ASSERT_EQ(plays.size(), SoundPlayer::kPlayedKept);
    EXPECT_EQ(plays.front().clip, Clip("shot")) << "the oldest went first";
    // Draining also resets the forgotten count, so a second drain reports 0 and not 3 again.
    EXPECT_TRUE(player.DrainPlayed(&forgotten).empty());
    EXPECT_EQ(forgotten, 0u);
}

// One counter serves the three kinds, so an id alone identifies an audio without naming its kind.
TEST_F(SoundPlayerTest, IdsStartAtOneAndIncreaseAcrossKinds) {
    const int first = player.PlayUISound(Clip("click"));
    const int second = player.PlayMusic(Clip("menu_music"), 1.0f, true, true, 0.0f, 0.0f, 0.0f);
    const int third = player.PlaySound(Clip("shot"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 3);
}

TEST_F(SoundPlayerTest, HandlesOfIdsNeverIssuedAreInvalidAndSilent) {
    player.PlayUISound(Clip("click"));
    // Only id 1 has been issued, so 2 is the nearest id that must still be refused. The others
    // cover a default handle, the no-audio id and a negative number.
    for (const AudioHandle handle : {AudioHandle(), player.GetAudio(kNoAudioId),
                                     player.GetAudio(-3), player.GetAudio(2)}) {
        EXPECT_FALSE(handle.IsValid()) << handle.Id();
        EXPECT_FALSE(static_cast<bool>(handle)) << handle.Id();
        EXPECT_FALSE(handle.IsPlaying()) << handle.Id();
    }
}

// Both times are measured from the start of the play, not from each other.
struct UISoundLifeCase {
    const char* name;
    std::optional<float> registeredLength;  // nullopt: never registered
    float stillPlayingAt;                   // real seconds
    float stoppedAt;
};
void PrintTo(const UISoundLifeCase& c, std::ostream* os) { *os << c.name; }

class UISoundLifeTest : public ::testing::TestWithParam<UISoundLifeCase> {};

TEST_P(UISoundLifeTest, PlaysForItsClipLengthThenStops) {
    const UISoundLifeCase& c = GetParam();
    // A fresh player rather than the fixture's, so the unregistered case really has no length on
    // record and falls back to the default.
    SoundPlayer player;
    if (c.registeredLength) {
        ASSERT_TRUE(player.RegisterClip(c.name, *c.registeredLength));
    }

    const AudioHandle handle = player.GetAudio(player.PlayUISound(SoundClip(c.name)));
    ASSERT_TRUE(handle.IsValid());
    EXPECT_TRUE(handle.IsPlaying());
    player.Update(c.stillPlayingAt);
    EXPECT_TRUE(handle.IsPlaying());
    // Update takes a step, not a point in time, so only the difference is passed: for the click
    // 0.26 - 0.24 = 0.02 s.
    player.Update(c.stoppedAt - c.stillPlayingAt);
    EXPECT_FALSE(handle.IsPlaying());
    EXPECT_TRUE(handle.IsValid()) << "a finished audio keeps its issued id";
    EXPECT_TRUE(player.PlayingAudios(AudioKind::UISound).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, UISoundLifeTest,
    ::testing::Values(UISoundLifeCase{"click", 0.25f, 0.24f, 0.26f},
                      UISoundLifeCase{"long", 3.0f, 2.9f, 3.0f},
                      UISoundLifeCase{"unregistered", std::nullopt,
                                      SoundPlayer::kDefaultClipLengthSeconds - 0.01f,
                                      SoundPlayer::kDefaultClipLengthSeconds + 0.01f}),
    [](const auto& info) { return std::string(info.param.name); });

// 1/60 has no exact float value, so sixty steps need not sum to exactly 1. The clip must still end
// on the sixtieth frame, neither one earlier nor one later.
TEST_F(SoundPlayerTest, FramesOfOneSixtiethAddUpToTheClipLength) {
    ASSERT_TRUE(player.RegisterClip("one_second", 1.0f));
    const int id = player.PlayUISound(Clip("one_second"));
    for (int frame = 0; frame < 59; ++frame) player.Update(1.0f / 60.0f);
    EXPECT_TRUE(player.IsPlaying(id));
    player.Update(1.0f / 60.0f);
    EXPECT_FALSE(player.IsPlaying(id));
}

// The play counts as issued although it is never heard: it takes id 1, its handle is valid, and
// the next play gets 2. That differs from an empty clip, which takes no id.
TEST_F(SoundPlayerTest, ZeroLengthClipEndsAtOnceButKeepsItsId) {
    ASSERT_TRUE(player.RegisterClip("blip", 0.0f));
    const int id = player.PlayUISound(Clip("blip"));
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(player.GetAudio(id).IsValid());
    EXPECT_FALSE(player.GetAudio(id).IsPlaying());
    EXPECT_EQ(player.PlayUISound(Clip("click")), 2);
}

TEST_F(SoundPlayerTest, LoopingSoundOutlivesItsClipLength) {
    const int id = player.PlaySound(Clip("shot"), 1.0f, true);
    // Twenty times the 0.5 s length of the shot, in a single step.
    player.Update(10.0f);
    EXPECT_TRUE(player.IsPlaying(id));
}

TEST_F(SoundPlayerTest, EmptyClipPlaysNothingAndTakesNoId) {
    const int music = PlayMenuMusic();
    EXPECT_EQ(player.PlayUISound(SoundClip()), kNoAudioId);
    EXPECT_EQ(player.PlaySound(SoundClip()), kNoAudioId);
    // A replacement fade of 0 would stop the running music at once, so the empty clip has to be
    // turned away before any replacement begins.
    EXPECT_EQ(player.PlayMusic(SoundClip(), 1.0f, true, true, 0.0f, 0.0f, 0.0f), kNoAudioId);
    EXPECT_FALSE(player.GetAudio(kNoAudioId).IsPlaying());
    EXPECT_TRUE(player.IsPlaying(music));
    EXPECT_FALSE(player.FindAudio(music)->fadingOut) << "no clip does not replace the music";
    // The id directly after the music shows that none of the three refused plays used one up.
    EXPECT_EQ(player.PlayUISound(Clip("click")), music + 1);
}

// The shot and the click both go through short one-off plays, so this pins that the stop selects
// by kind and not by length or looping.
TEST_F(SoundPlayerTest, StopAllUISoundsStopsOnlyUISounds) {
    const int click1 = player.PlayUISound(Clip("click"));
    const int click2 = player.PlayUISound(Clip("click"));
    const int music = PlayMenuMusic();
    const int shot = player.PlaySound(Clip("shot"));
    player.StopAllUISounds();
    EXPECT_FALSE(player.IsPlaying(click1));
    EXPECT_FALSE(player.IsPlaying(click2));
    EXPECT_TRUE(player.IsPlaying(music));
    EXPECT_TRUE(player.IsPlaying(shot));
}

TEST_F(SoundPlayerTest, ClickAfterStopAllUISoundsCutsOffTheFirst) {
    const int first = player.PlayUISound(Clip("click"));
    player.Update(0.1f);
    player.StopAllUISounds();
    const int second = player.PlayUISound(Clip("click"));
    EXPECT_FALSE(player.IsPlaying(first));
    EXPECT_TRUE(player.IsPlaying(second));
    // By now 0.3 s have passed since the first click but only 0.2 s since the second, which is
    // still inside its own 0.25 s.
    player.Update(0.2f);
    EXPECT_TRUE(player.IsPlaying(second)) << "the new click runs its own full length";
}

// An id must keep naming the play it was issued for. If a lookup went by slot alone, the old id
// would report the new click as its own and appear to play again.
TEST_F(SoundPlayerTest, StoppedAudioStaysStoppedWhenItsSlotIsReused) {
    const int old = player.PlayUISound(Clip("click"));
    player.StopAllUISounds();
    const int reused = player.PlayUISound(Clip("click"));
    EXPECT_NE(old, reused);
    EXPECT_FALSE(player.IsPlaying(old));
    EXPECT_TRUE(player.IsPlaying(reused));
}

// The reserved count is no upper limit: ten more looping sounds neither fail nor push out an older
// one.
TEST_F(SoundPlayerTest, ManyPlaysBeyondTheReservedSlotsAllKeepPlaying) {
    std::vector<int> ids;
    for (std::size_t i = 0; i < SoundPlayer::kReservedAudios + 10; ++i) {
        ids.push_back(player.PlaySound(Clip("shot"), 1.0f, true));
    }
    // Consecutive ids show that no play was refused on the way, since a refusal would return
    // kNoAudioId and break the run.
    for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(ids[i], ids[i - 1] + 1);
    EXPECT_EQ(player.PlayingAudios(AudioKind::Sound).size(), ids.size());
}

// With a replacement fade of 0 there is no halfway point, so the third value is not read in that
// case.
struct ReplacementCase {
    const char* name;
    float replaceFade;
    float oldFadeFactorAtHalf;  // fade factor of the old music halfway through, if playing
};
void PrintTo(const ReplacementCase& c, std::ostream* os) { *os << c.name; }

class MusicReplacementTest : public SoundPlayerTest,
                             public ::testing::WithParamInterface<ReplacementCase> {};

TEST_P(MusicReplacementTest, OldMusicFadesOutOverTheGivenTimeThenStops) {
    const ReplacementCase& c = GetParam();
    // The old music's own fade-out (5 s) must not be the one used when it is replaced.
    const int old = player.PlayMusic(Clip("menu_music"), 0.8f, true, true, 0.0f, 5.0f, 0.0f);
    const int fresh =
        player.PlayMusic(Clip("story_music"), 0.3f, true, false, 0.0f, 1.0f, c.replaceFade);

    // The new track is current as soon as PlayMusic returns, even while the old one can still be
    // heard.
    ASSERT_TRUE(player.CurrentMusic());
    EXPECT_EQ(player.CurrentMusic()->id, fresh);
    EXPECT_EQ(player.CurrentMusic()->clip, Clip("story_music"));
    // A fade of zero length stops the old music inside PlayMusic itself, without waiting for an
    // Update.
    if (c.replaceFade == 0.0f) {
        EXPECT_FALSE(player.IsPlaying(old));
        return;
    }
    EXPECT_TRUE(player.IsPlaying(old));
    EXPECT_TRUE(player.FindAudio(old)->fadingOut);
    player.Update(c.replaceFade / 2.0f);
    ASSERT_TRUE(player.IsPlaying(old));
    // For the three second case this is after 1.5 s: a factor of 0.5 and an effective volume of
    // 0.8 * 0.5 = 0.4. Using the old music's own 5 s would give a factor of 0.7.
    EXPECT_NEAR(player.FindAudio(old)->fade, c.oldFadeFactorAtHalf, kTolerance);
    EXPECT_NEAR(Effective(old), 0.8f * c.oldFadeFactorAtHalf, kTolerance);
    // Stops 0.01 s short of the end, and the next step goes 0.01 s past it, so the ending is
    // pinned to a window of 0.02 s.
    player.Update(c.replaceFade / 2.0f - 0.01f);
    EXPECT_TRUE(player.IsPlaying(old)) << "a fading music still plays until its fade ends";
    player.Update(0.02f);
    EXPECT_FALSE(player.IsPlaying(old));
    EXPECT_TRUE(player.IsPlaying(fresh));
    EXPECT_NEAR(Effective(fresh), 0.3f, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Fades, MusicReplacementTest,
                         ::testing::Values(ReplacementCase{"OneSecond", 1.0f, 0.5f},
                                           ReplacementCase{"ThreeSeconds", 3.0f, 0.5f},
                                           ReplacementCase{"AtOnce", 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundPlayerTest, EachPlayReplacesEveryMusicStillPlaying) {
    // The silent start-up sequence: every play fades out all the music before it.
    const int a = PlayMenuMusic(0.0f);
    const int b = player.PlayMusic(Clip("story_music"), 0.0f, true, false, 0.0f, 1.0f, 1.0f);
    const int c = player.PlayMusic(Clip("story_music"), 0.0f, true, false, 0.0f, 1.0f, 1.0f);
    // Volume 0 does not end a music, and the two replaced tracks count as playing while they fade,
    // so three are listed.
    EXPECT_EQ(player.PlayingAudios(AudioKind::Music).size(), 3u);
    EXPECT_EQ(player.CurrentMusic()->id, c);
    // The first track was replaced twice, and the second replacement does not prolong its fade:
    // both old tracks are gone just after 1 s.
    player.Update(1.01f);
    EXPECT_FALSE(player.IsPlaying(a));
    EXPECT_FALSE(player.IsPlaying(b));
    EXPECT_TRUE(player.IsPlaying(c));
}

// The fade-out scales down from the factor reached so far. Halfway through a 2 s fade-in that is
// 0.5, and half of the 1 s fade-out later it is 0.5 * 0.5 = 0.25.
TEST_F(SoundPlayerTest, ReplacedDuringFadeInFadesOutFromWhereItWas) {
    const int old = PlayMenuMusic(1.0f, true, 2.0f);
    player.Update(1.0f);
    EXPECT_NEAR(player.FindAudio(old)->fade, 0.5f, kTolerance);
    player.PlayMusic(Clip("story_music"), 1.0f, true, false, 0.0f, 1.0f, 1.0f);
    player.Update(0.5f);
    EXPECT_NEAR(player.FindAudio(old)->fade, 0.25f, kTolerance) << "no jump back to full";
}

// Times count from the start of the music, and the loop turns them into steps.
struct FadeInCase {
    float at;
    float fade;
};

TEST_F(SoundPlayerTest, FadeInRampsTheEffectiveVolume) {
    player.SetGlobalMusicVolume(0.5f);
    const int id = PlayMenuMusic(0.3f, true, 1.0f);
    const FadeInCase cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {0.5f, 0.5f},
                                {1.0f, 1.0f}, {3.0f, 1.0f}};
    float now = 0.0f;
    for (const FadeInCase& c : cases) {
        // The first step is 0, which leaves the player as it was, so that row checks that the
        // fade-in starts from silence.
        player.Update(c.at - now);
        now = c.at;
        const auto music = player.CurrentMusic();
        ASSERT_TRUE(music) << c.at;
        EXPECT_NEAR(music->fade, c.fade, kTolerance) << c.at;
        EXPECT_NEAR(music->volume, 0.3f, kTolerance);
        // Three factors multiply here: at 0.25 s the result is 0.3 * 0.25 * 0.5 = 0.0375. Own
        // volume stays 0.3 throughout, so the fade is kept apart from it.
        EXPECT_NEAR(music->effectiveVolume, 0.3f * c.fade * 0.5f, kTolerance) << c.at;
    }
    EXPECT_EQ(player.CurrentMusic()->id, id);
}

struct GlobalVolumeCase {
    const char* name;
    AudioKind kind;
};
void PrintTo(const GlobalVolumeCase& c, std::ostream* os) { *os << c.name; }

class GlobalVolumeTest : public SoundPlayerTest,
                         public ::testing::WithParamInterface<GlobalVolumeCase> {
protected:
    // Music and sound loop so that they outlast the test. The UI sound is a 0.25 s click, so a
    // test may only step by less than that while it needs the click playing.
    int PlayOfKind(AudioKind kind, float volume) {
        switch (kind) {
            case AudioKind::Music: return PlayMenuMusic(volume);
            case AudioKind::Sound: return player.PlaySound(Clip("shot"), volume, true);
            case AudioKind::UISound: return player.PlayUISound(Clip("click"), volume);
        }
        return kNoAudioId;
    }
};

TEST_P(GlobalVolumeTest, ZeroSilencesWithoutStoppingAndANewValueRescales) {
    const AudioKind kind = GetParam().kind;
    const int id = PlayOfKind(kind, 0.6f);
    std::vector<int> others;
    for (const AudioKind other : kAllAudioKinds) {
        if (other != kind) others.push_back(PlayOfKind(other, 0.6f));
    }

    player.SetGlobalVolume(kind, 0.0f);
    EXPECT_TRUE(player.IsPlaying(id));
    EXPECT_EQ(Effective(id), 0.0f);
    // The other two kinds keep 0.6, so silencing one kind must not leak into another.
    for (const int other : others) EXPECT_NEAR(Effective(other), 0.6f, kTolerance);

    // A step at volume 0 must not be taken as a reason to end the audio. It is shorter than the
    // click, which would otherwise end by itself.
    player.Update(0.1f);
    EXPECT_TRUE(player.IsPlaying(id));
    EXPECT_EQ(Effective(id), 0.0f);

    player.SetGlobalVolume(kind, 0.5f);
    // The new global value is applied to the untouched own volume, 0.6 * 0.5 = 0.3. Had the zero
    // been multiplied into the own volume, nothing could bring it back.
    EXPECT_NEAR(Effective(id), 0.3f, kTolerance);
    EXPECT_NEAR(player.FindAudio(id)->volume, 0.6f, kTolerance) << "own volume untouched";
}

TEST_P(GlobalVolumeTest, IsClampedAndIgnoresNaN) {
    const AudioKind kind = GetParam().kind;
    // The steps build on one another. NaN follows once after 0.25 and once after 0, which shows
    // that it keeps the last value and does not fall back to a fixed one.
    const struct {
        float set;
        float expected;
    } steps[] = {{0.25f, 0.25f}, {std::nanf(""), 0.25f}, {2.0f, 1.0f},
                 {-1.0f, 0.0f},  {std::nanf(""), 0.0f},  {1.0f, 1.0f}};
    for (const auto& step : steps) {
        player.SetGlobalVolume(kind, step.set);
        EXPECT_EQ(player.GlobalVolume(kind), step.expected) << step.set;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GlobalVolumeTest,
                         ::testing::Values(GlobalVolumeCase{"Music", AudioKind::Music},
                                           GlobalVolumeCase{"Sound", AudioKind::Sound},
                                           GlobalVolumeCase{"UISound", AudioKind::UISound}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three different values are set before any is read, so a setter or getter wired to the wrong kind
// shows up as a mismatch.
TEST_F(SoundPlayerTest, NamedGlobalVolumesAreTheKindVolumes) {
    player.SetGlobalMusicVolume(0.1f);
    player.SetGlobalSoundsVolume(0.2f);
    player.SetGlobalUISoundsVolume(0.3f);
    EXPECT_EQ(player.GlobalVolume(AudioKind::Music), 0.1f);
    EXPECT_EQ(player.GlobalVolume(AudioKind::Sound), 0.2f);
    EXPECT_EQ(player.GlobalVolume(AudioKind::UISound), 0.3f);
    EXPECT_EQ(player.GlobalMusicVolume(), 0.1f);
    EXPECT_EQ(player.GlobalSoundsVolume(), 0.2f);
    EXPECT_EQ(player.GlobalUISoundsVolume(), 0.3f);
}

TEST_F(SoundPlayerTest, PausedMusicResumesAudibleAtItsOwnVolume) {
    player.SetGlobalMusicVolume(0.0f);
    const int story = player.PlayMusic(Clip("story_music"), 0.3f, true, false, 1.0f, 1.0f, 1.0f);
    // The 1 s fade-in runs to its end while the global volume is 0, so raising that volume gives
    // the full 0.3 at once and not the start of a ramp.
    player.Update(2.0f);
    EXPECT_EQ(Effective(story), 0.0f);
    player.SetGlobalMusicVolume(1.0f);
    EXPECT_NEAR(Effective(story), 0.3f, kTolerance);
}

struct SceneChangeCase {
    const char* name;
    bool persist;
    bool playsAfter;
};
void PrintTo(const SceneChangeCase& c, std::ostream* os) { *os << c.name; }

class SceneChangeTest : public SoundPlayerTest,
                        public ::testing::WithParamInterface<SceneChangeCase> {};

TEST_P(SceneChangeTest, MusicFollowsItsPersistFlag) {
    const SceneChangeCase& c = GetParam();
    const int music = PlayMenuMusic(1.0f, c.persist);
    player.Update(0.5f);
    // Without the persist flag the music stops inside this call, with no fade-out. The second
    // scene change further down checks that surviving one does not use up the flag.
    player.OnSceneChanged();
    EXPECT_EQ(player.IsPlaying(music), c.playsAfter);
    player.Update(0.5f);
    player.OnSceneChanged();
    EXPECT_EQ(player.IsPlaying(music), c.playsAfter);
}

INSTANTIATE_TEST_SUITE_P(Persist, SceneChangeTest,
                         ::testing::Values(SceneChangeCase{"On", true, true},
                                           SceneChangeCase{"Off", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundPlayerTest, SceneChangeEndsLevelSoundsAndKeepsUISounds) {
    const int click = player.PlayUISound(Clip("click"));
    // Looping, so the clip length cannot be what ends the shot. Unlike music, a sound is given no
    // persist flag here and ends with the scene.
    const int shot = player.PlaySound(Clip("shot"), 1.0f, true);
    player.OnSceneChanged();
    EXPECT_TRUE(player.IsPlaying(click));
    EXPECT_FALSE(player.IsPlaying(shot));
}

TEST_F(SoundPlayerTest, PersistentMusicFadingOutKeepsFadingAcrossASceneChange) {
    const int menu = PlayMenuMusic(1.0f, true);
    const int story = player.PlayMusic(Clip("story_music"), 1.0f, true, false, 0.0f, 1.0f, 1.0f);
    player.Update(0.5f);
    player.OnSceneChanged();
    EXPECT_TRUE(player.IsPlaying(menu));
    EXPECT_FALSE(player.IsPlaying(story));
    // Music that is fading out is still playing but is never the current one, so there is no
    // current music although the menu track can be heard.
    EXPECT_FALSE(player.CurrentMusic()) << "the only music left is on its way out";
    // Brings the total to 1.01 s. The scene change neither restarted nor cut short the 1 s
    // replacement fade.
    player.Update(0.51f);
    EXPECT_FALSE(player.IsPlaying(menu));
}

struct StopAllMusicCase {
    const char* name;
    float ownFadeOut;
    float replaceFade;  // < 0: the music was not replaced before StopAllMusic
    float stillPlayingAt;
    float stoppedAt;
};
void PrintTo(const StopAllMusicCase& c, std::ostream* os) { *os << c.name; }

class StopAllMusicTest : public SoundPlayerTest,
                         public ::testing::WithParamInterface<StopAllMusicCase> {};

TEST_P(StopAllMusicTest, EachTrackFadesOverItsOwnTimeAndNeverLonger) {
    const StopAllMusicCase& c = GetParam();
    const int music = player.PlayMusic(Clip("menu_music"), 1.0f, true, true, 0.0f, c.ownFadeOut,
                                       0.0f);
    if (c.replaceFade >= 0.0f) {
        // The 60 s fade-out belongs to the second track. If StopAllMusic applied it to the first
        // as well, that one would still be playing at the times checked.
        player.PlayMusic(Clip("story_music"), 1.0f, true, true, 0.0f, 60.0f, c.replaceFade);
    }
    // The shorter of the own fade-out and what is left of a running fade wins: 0.5 s against 4 s
    // ends at 0.5 s, and 5 s against 1 s ends at 1 s.
    player.StopAllMusic();
    EXPECT_FALSE(player.CurrentMusic());
    // An own fade-out of 0 takes effect within StopAllMusic, so no Update comes before the check.
    if (c.stoppedAt == 0.0f) {
        EXPECT_FALSE(player.IsPlaying(music));
        return;
    }
    player.Update(c.stillPlayingAt);
    EXPECT_TRUE(player.IsPlaying(music));
    player.Update(c.stoppedAt - c.stillPlayingAt);
    EXPECT_FALSE(player.IsPlaying(music));
}

INSTANTIATE_TEST_SUITE_P(
    FadeOuts, StopAllMusicTest,
    ::testing::Values(StopAllMusicCase{"OwnFadeOut", 2.0f, -1.0f, 1.99f, 2.01f},
                      StopAllMusicCase{"OwnFadeOutOfZeroStopsAtOnce", 0.0f, -1.0f, 0.0f, 0.0f},
                      StopAllMusicCase{"ShortensALongerReplacementFade", 0.5f, 4.0f, 0.49f,
                                       0.51f},
                      StopAllMusicCase{"DoesNotProlongAShorterReplacementFade", 5.0f, 1.0f,
                                       0.99f, 1.01f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundPlayerTest, StopAllMusicFadesTwoTracksEachOverItsOwnTime) {
    const int first = player.PlayMusic(Clip("menu_music"), 1.0f, true, true, 0.0f, 0.5f, 0.0f);
    const int second = player.PlayMusic(Clip("story_music"), 1.0f, true, true, 0.0f, 2.0f, 10.0f);
    player.StopAllMusic();
    // The first track's 10 s replacement fade was cut to its own 0.5 s, so it is gone. The second
    // is halfway through its 2 s, which gives the factor 0.5.
    player.Update(1.0f);
    EXPECT_FALSE(player.IsPlaying(first));
    ASSERT_TRUE(player.IsPlaying(second));
    EXPECT_NEAR(player.FindAudio(second)->fade, 0.5f, kTolerance);
    player.Update(1.01f);
    EXPECT_FALSE(player.IsPlaying(second));
}

TEST_F(SoundPlayerTest, NonLoopingMusicEndsWithItsClip) {
    ASSERT_TRUE(player.RegisterClip("jingle", 2.0f));
    const int id = player.PlayMusic(Clip("jingle"), 1.0f, false, true, 0.0f, 1.0f, 0.0f);
    player.Update(1.99f);
    EXPECT_TRUE(player.IsPlaying(id));
    player.Update(0.02f);
    EXPECT_FALSE(player.IsPlaying(id));
    // Music that ran out by itself leaves no current music behind, just as stopped music does.
    EXPECT_FALSE(player.CurrentMusic());
}

TEST_F(SoundPlayerTest, StepsThatAreNotForwardTimeAreIgnored) {
    const int click = player.PlayUISound(Clip("click"));
    const int music = PlayMenuMusic(1.0f, true, 1.0f);
    // Infinity is in the list because it would end the click and finish the fade in one step. A
    // NaN added to a clock would spoil the later comparisons.
    for (const float step : {-1.0f, 0.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        player.Update(step);
    }
    EXPECT_TRUE(player.IsPlaying(click));
    EXPECT_EQ(player.FindAudio(music)->fade, 0.0f);
}

TEST_F(SoundPlayerTest, PlayArgumentsAreSanitised) {
    const int loud = player.PlayUISound(Clip("click"), 3.0f);
    const int negative = player.PlayUISound(Clip("click"), -1.0f);
    // NaN becomes silence, not full volume. In the fades below, both a negative number and NaN
    // count as no fade at all.
    const int nan = player.PlayUISound(Clip("click"), std::nanf(""));
    EXPECT_EQ(player.FindAudio(loud)->volume, 1.0f);
    EXPECT_EQ(player.FindAudio(negative)->volume, 0.0f);
    EXPECT_EQ(player.FindAudio(nan)->volume, 0.0f);

    const int music = player.PlayMusic(Clip("menu_music"), 1.0f, true, true, -2.0f,
                                       std::nanf(""), 0.0f);
    EXPECT_EQ(player.FindAudio(music)->fade, 1.0f) << "a negative fade-in is none";
    player.StopAllMusic();
    EXPECT_FALSE(player.IsPlaying(music)) << "a NaN fade-out is none";
}

TEST_F(SoundPlayerTest, RegisterClipRejectsBadEntriesAndKeepsTheOldLength) {
    // The rows share one player and run in order: the first sets 0.5, and the two refused ones
    // must leave it there. An empty name is never stored, so its length reads as the default.
    // Infinity is a legal length, unlike NaN.
    const struct {
        const char* name;
        float length;
        bool accepted;
        float lengthAfter;
    } cases[] = {
        {"click", 0.5f, true, 0.5f},
        {"click", -1.0f, false, 0.5f},
        {"click", std::nanf(""), false, 0.5f},
        {"", 2.0f, false, SoundPlayer::kDefaultClipLengthSeconds},
        {"stream", std::numeric_limits<float>::infinity(), true,
         std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(player.RegisterClip(c.name, c.length), c.accepted) << c.name << " " << c.length;
        EXPECT_EQ(player.ClipLength(SoundClip(c.name)), c.lengthAfter) << c.name;
    }
}

TEST_F(SoundPlayerTest, ReRegisteringDoesNotChangeAPlayAlreadyRunning) {
    const int id = player.PlayUISound(Clip("click"));
    ASSERT_TRUE(player.RegisterClip("click", 5.0f));
    // The length is fixed when a play starts: 0.3 s is past the old 0.25 s, though far short of
    // the new 5 s. Only the play started afterwards uses the new length.
    player.Update(0.3f);
    EXPECT_FALSE(player.IsPlaying(id));
    EXPECT_TRUE(player.IsPlaying(player.PlayUISound(Clip("click"))));
}

TEST_F(SoundPlayerTest, PlayingAudiosListsOneKindOldestFirst) {
    player.PlayUISound(Clip("click"));
    const int a = player.PlaySound(Clip("shot"));
    PlayMenuMusic();
    const int b = player.PlaySound(Clip("shot"), 0.5f, false, SoundPosition{1.0f, 2.0f, 3.0f});
    player.StopAllUISounds();
    player.PlaySound(Clip("shot"));  // takes the freed slot before a and b
    // The order follows the ids and not the slots. The newest shot comes last even from an earlier
    // slot, and the music between the shots is left out.
    const auto sounds = player.PlayingAudios(AudioKind::Sound);
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].id, a);
    EXPECT_EQ(sounds[1].id, b);
    EXPECT_EQ(sounds[1].clip, Clip("shot"));
    EXPECT_EQ(sounds[1].kind, AudioKind::Sound);
    EXPECT_GT(sounds[2].id, b);
}

}  // namespace
}  // namespace platform
