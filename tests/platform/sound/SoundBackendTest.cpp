/*
 * Checks which calls a SoundPlayer makes on its back end, and in what order. Most tests script the
 * exact calls on a strict mock, where an unexpected call fails the test. A longer session uses a
 * back end that mirrors the voices instead, and compares them with the player's own state before
 * and after each update. In both cases the player owns the back end and the test keeps a plain
 * pointer or reference, usable only while the player lives. Destroying the player also stops its
 * voices, so voices still playing at the end of a scripted test need an expected StopVoice.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/sound/SoundBackend.h"
#include "platform/sound/SoundPlayer.h"

namespace platform {
namespace {

using ::testing::_;
using ::testing::FloatNear;
using ::testing::InSequence;
using ::testing::Optional;
using ::testing::StrictMock;

// Used through StrictMock, which turns a call without a matching expectation into a failure; this
// is what proves the cases where no call should come.
class MockSoundBackend : public SoundBackend {
public:
    MOCK_METHOD(void, StartVoice,
                (int audioId, const SoundClip& clip, AudioKind kind, bool loop, float gain,
                 const std::optional<SoundPosition>& position),
                (override));
    MOCK_METHOD(void, SetVoiceGain, (int audioId, float gain), (override));
    MOCK_METHOD(void, StopVoice, (int audioId), (override));
    MOCK_METHOD(void, SetListener, (const SoundPosition& at, float yawDegrees), (override));
};

// Owns the player; the mock stays reachable for expectations after the player takes it.
struct MockedPlayer {
    // No expectations exist yet, so registering a clip must not reach the back end. The checks are
    // EXPECT_TRUE because the ASSERT forms return from the function, which a constructor does not
    // allow.
    MockedPlayer() {
        auto owned = std::make_unique<StrictMock<MockSoundBackend>>();
        backend = owned.get();
        player = std::make_unique<SoundPlayer>(std::move(owned));
        EXPECT_TRUE(player->RegisterClip("click", 0.25f));
        EXPECT_TRUE(player->RegisterClip("menu_music", 120.0f));
        EXPECT_TRUE(player->RegisterClip("story_music", 120.0f));
        EXPECT_TRUE(player->RegisterClip("blip", 0.0f));
    }
    // Owned by the player and gone with it, so expectations are set before the player is reset.
    StrictMock<MockSoundBackend>* backend = nullptr;
    std::unique_ptr<SoundPlayer> player;
};

TEST(SoundBackendCalls, TheListenerReachesTheBackEndUnlessItIsNotAPlace) {
    MockedPlayer m;
    EXPECT_CALL(*m.backend, SetListener(SoundPosition{1.0f, 1.6f, -3.0f}, 90.0f));
    m.player->SetListener({1.0f, 1.6f, -3.0f}, 90.0f);
    // Neither a NaN coordinate nor an infinite yaw may be passed on: the single expectation is
    // used up by the first call and would not match these.
    m.player->SetListener({std::nanf(""), 1.6f, 0.0f}, 0.0f);
    m.player->SetListener({0.0f, 1.6f, 0.0f}, std::numeric_limits<float>::infinity());
}

// The click lasts 0.25 seconds. Halving the global volume takes its gain from 0.8 to 0.4, and the
// two updates add up to 0.3 seconds, so the second one ends it.
TEST(SoundBackendCalls, UISoundStartsRescalesAndStopsAtItsEnd) {
    MockedPlayer m;
    const std::optional<SoundPosition> none;
    {
        // Orders the expectations created while it lives; the calls themselves come after the
        // block and are still held to that order.
        InSequence order;
        EXPECT_CALL(*m.backend,
                    StartVoice(1, SoundClip("click"), AudioKind::UISound, false, 0.8f, none));
        EXPECT_CALL(*m.backend, SetVoiceGain(1, FloatNear(0.4f, 1e-6f)));
        EXPECT_CALL(*m.backend, StopVoice(1));
    }
    m.player->PlayUISound(SoundClip("click"), 0.8f);
    m.player->SetGlobalUISoundsVolume(0.5f);
    m.player->SetGlobalMusicVolume(0.1f);  // another kind: no call
    m.player->Update(0.1f);                // no fade, same gain: no call
    m.player->Update(0.2f);
}

// The clip was never registered, yet its voice must start. As it loops, it has no end of its own,
// and the scene change is what stops it.
TEST(SoundBackendCalls, SoundCarriesItsLoopFlagAndPosition) {
    MockedPlayer m;
    EXPECT_CALL(*m.backend, StartVoice(1, SoundClip("shot"), AudioKind::Sound, true, 1.0f,
                                       Optional(SoundPosition{1.0f, 2.0f, 3.0f})));
    EXPECT_CALL(*m.backend, StopVoice(1));
    m.player->PlaySound(SoundClip("shot"), 1.0f, true, SoundPosition{1.0f, 2.0f, 3.0f});
    m.player->OnSceneChanged();
}

// Both fades last one second. The first music starts at full gain; the second starts at 0 and aims
// for 0.3. After half a second they stand at 0.5 and 0.15; after a full second the old one is
// stopped instead of being sent a gain of 0, and the new one reaches 0.3.
TEST(SoundBackendCalls, MusicCrossFadeRampsBothVoicesAndStopsTheOld) {
    MockedPlayer m;
    {
        InSequence order;
        EXPECT_CALL(*m.backend, StartVoice(1, SoundClip("menu_music"), AudioKind::Music, true,
                                           1.0f, std::optional<SoundPosition>()));
        EXPECT_CALL(*m.backend, StartVoice(2, SoundClip("story_music"), AudioKind::Music, true,
                                           0.0f, std::optional<SoundPosition>()));
        EXPECT_CALL(*m.backend, SetVoiceGain(1, FloatNear(0.5f, 1e-6f)));
        EXPECT_CALL(*m.backend, SetVoiceGain(2, FloatNear(0.15f, 1e-6f)));
        EXPECT_CALL(*m.backend, StopVoice(1));
        EXPECT_CALL(*m.backend, SetVoiceGain(2, FloatNear(0.3f, 1e-6f)));
        EXPECT_CALL(*m.backend, StopVoice(2));  // the player's end
    }
    m.player->PlayMusic(SoundClip("menu_music"), 1.0f, true, true, 0.0f, 1.0f, 1.0f);
    m.player->PlayMusic(SoundClip("story_music"), 0.3f, true, false, 1.0f, 1.0f, 1.0f);
    m.player->Update(0.5f);
    m.player->Update(0.5f);
    m.player->Update(0.5f);  // fade-in complete, gain unchanged: no call
    m.player.reset();
}

// The update afterwards shows that such plays leave nothing behind that would later send a gain or
// a stop.
TEST(SoundBackendCalls, ZeroLengthAndEmptyClipsNeverReachTheBackEnd) {
    MockedPlayer m;
    EXPECT_CALL(*m.backend, StartVoice(_, _, _, _, _, _)).Times(0);
    m.player->PlayUISound(SoundClip("blip"));
    m.player->PlayUISound(SoundClip());
    m.player->Update(1.0f);
}

// With a last argument of 0 the old music gets no fade, so the two voices never overlap. The stop
// of voice 2 comes when the player is destroyed at the end of the test.
TEST(SoundBackendCalls, ImmediateReplacementStopsTheOldBeforeStartingTheNew) {
    MockedPlayer m;
    {
        InSequence order;
        EXPECT_CALL(*m.backend, StartVoice(1, _, _, _, _, _));
        EXPECT_CALL(*m.backend, StopVoice(1));
        EXPECT_CALL(*m.backend, StartVoice(2, _, _, _, _, _));
        EXPECT_CALL(*m.backend, StopVoice(2));
    }
    m.player->PlayMusic(SoundClip("menu_music"), 1.0f, true, true, 0.0f, 1.0f, 0.0f);
    m.player->PlayMusic(SoundClip("story_music"), 1.0f, true, true, 0.0f, 1.0f, 0.0f);
}

// A back end that checks the call contract on every call and mirrors the voices, so the
// player's view and what would be heard can be compared after each step.
class ContractCheckingBackend : public SoundBackend {
public:
    void StartVoice(int audioId, const SoundClip& clip, AudioKind, bool, float gain,
                    const std::optional<SoundPosition>&) override {
        EXPECT_FALSE(clip.IsEmpty());
        EXPECT_GT(audioId, lastStarted) << "ids increase and are never reused";
        lastStarted = audioId;
        EXPECT_TRUE(started.insert(audioId).second);
        ExpectGain(gain);
        voices[audioId] = gain;
    }
    // ASSERT_TRUE returns at once for an unknown voice, so the lookups below cannot add one to the
    // map. The gains are compared exactly: even a repeated equal value counts as a needless call.
    void SetVoiceGain(int audioId, float gain) override {
        ASSERT_TRUE(voices.contains(audioId)) << "gain for a voice not playing: " << audioId;
        EXPECT_NE(voices[audioId], gain) << "gain sent without a change";
        ExpectGain(gain);
        voices[audioId] = gain;
    }
    void StopVoice(int audioId) override {
        // erase returns how many entries it removed, so a second stop for the same voice gives 0
        // and fails.
        EXPECT_EQ(voices.erase(audioId), 1u) << "stop for a voice not playing: " << audioId;
    }

    static void ExpectGain(float gain) {
        EXPECT_GE(gain, 0.0f);
        EXPECT_LE(gain, 1.0f);
    }

    std::map<int, float> voices;  // playing voice -> current gain
    // Never shrinks, unlike the map of voices, so an id stays taken after its voice has stopped.
    std::set<int> started;
    int lastStarted = 0;
};

// Compares whole maps, so a voice missing on either side fails as well as a wrong gain. The floats
// must be equal exactly: the back end has to hold the very value the player reports.
void ExpectBackendMirrorsPlayer(const SoundPlayer& player, const ContractCheckingBackend& backend) {
    std::map<int, float> expected;
    for (const AudioKind kind : kAllAudioKinds) {
        for (const AudioState& state : player.PlayingAudios(kind)) {
            expected[state.id] = state.effectiveVolume;
        }
    }
    EXPECT_EQ(backend.voices, expected);
}

TEST(SoundBackendCalls, AMixedSessionKeepsTheBackEndInStepWithThePlayer) {
    auto owned = std::make_unique<ContractCheckingBackend>();
    // Valid only inside the block below, whose end destroys the player and the back end with it.
    ContractCheckingBackend& backend = *owned;  // owned by the player from here on
    {
        SoundPlayer player(std::move(owned));
        ASSERT_TRUE(player.RegisterClip("click", 0.2f));
        ASSERT_TRUE(player.RegisterClip("menu_music", 30.0f));
        ASSERT_TRUE(player.RegisterClip("story_music", 40.0f));
        ASSERT_TRUE(player.RegisterClip("blip", 0.0f));
        const SoundClip click("click");
        const SoundClip menu("menu_music");
        const SoundClip story("story_music");

        // The game's start-up: silent plays, each music replacing the one before.
        player.PlayUISound(click, 0.0f);
        player.PlayMusic(menu, 0.0f, true, true, 1.0f, 1.0f, 1.0f);
        for (int i = 0; i < 3; ++i) player.PlayMusic(story, 0.0f, true, false, 0.0f, 1.0f, 1.0f);
        player.StopAllMusic();
        player.PlayMusic(menu, 1.0f, true, true, 1.0f, 1.0f, 1.0f);

        // Ten seconds at 60 frames a second. The actions repeat every 97 frames, giving six full
        // rounds and a part of a seventh, so fades, clip ends and volume changes meet in different
        // states.
        for (int frame = 0; frame < 600; ++frame) {
            switch (frame % 97) {
                case 5: player.StopAllUISounds(); player.PlayUISound(click); break;
                case 11: player.PlayUISound(SoundClip("blip")); break;
                case 20: player.SetGlobalMusicVolume(0.0f); break;
                case 30: player.SetGlobalMusicVolume(1.0f); break;
                // 97 is odd, so the parity flips each round: frame 40 plays a looping shot, frame
                // 137 one that ends by itself.
                case 40: player.PlaySound(SoundClip("shot"), 0.7f, frame % 2 == 0); break;
                // Frames 45 and 336 divide by 3 and mute the sounds; the other rounds set 0.6.
                case 45: player.SetGlobalSoundsVolume(frame % 3 == 0 ? 0.0f : 0.6f); break;
                case 50:
                    player.StopAllMusic();
                    player.PlayMusic(story, 0.3f, true, false, 1.0f, 1.0f, 1.0f);
                    break;
                case 70: player.OnSceneChanged(); break;
                case 80: player.StopAllMusic(); break;
                case 90: player.PlayMusic(menu, 1.0f, true, true, 1.0f, 1.0f, 0.5f); break;
                default: break;
            }
            ExpectBackendMirrorsPlayer(player, backend);  // volume changes apply at once
            player.Update(1.0f / 60.0f);
            ExpectBackendMirrorsPlayer(player, backend);
            // Stops at the first bad frame, as a mismatch would probably repeat in those after it
            // and bury the cause.
            if (::testing::Test::HasFailure()) FAIL() << "at frame " << frame;
        }
        // The looping menu music started at frame 575 is still playing, so the check for an empty
        // map below has something to prove.
        EXPECT_FALSE(backend.voices.empty());
        player.OnSceneChanged();
        player.StopAllUISounds();
        player.StopAllSounds();
        player.StopAllMusic();
        // Outlasts the one-second fades, which StopAllMusic may still have running.
        player.Update(5.0f);
        EXPECT_TRUE(backend.voices.empty()) << "every voice stopped once its audio ended";
    }
}

// The stops may come in any order, but must come before the player lets go of the back end: the
// mock dies with it and reports unmet expectations then.
TEST(SoundBackendCalls, DestroyingThePlayerStopsEveryVoiceStillPlaying) {
    MockedPlayer m;
    EXPECT_CALL(*m.backend, StartVoice(_, _, _, _, _, _)).Times(3);
    EXPECT_CALL(*m.backend, StopVoice(1));
    EXPECT_CALL(*m.backend, StopVoice(2));
    EXPECT_CALL(*m.backend, StopVoice(3));
    m.player->PlayUISound(SoundClip("click"));
    m.player->PlayMusic(SoundClip("menu_music"), 1.0f, true, true, 0.0f, 1.0f, 1.0f);
    m.player->PlaySound(SoundClip("shot"), 1.0f, true);
    m.player.reset();
}

}  // namespace
}  // namespace platform
