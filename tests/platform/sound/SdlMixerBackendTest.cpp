// The SDL2_mixer back end under SDL's dummy audio driver: the same calls on a player with it
// and on a headless one give the same ids, playing flags and volumes, and the mixer's
// channels sound the voices the player keeps, at the player's gains.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sound/HeadlessSoundBackend.h"
#include "platform/sound/SdlMixerBackend.h"
#include "platform/sound/SoundPlayer.h"
#include "support/ScratchDir.h"

namespace platform {
namespace {

// The mixer sets channel volumes in 128 steps.
constexpr float kGainStep = 1.0f / 128.0f;

// Writes a mono 16-bit PCM WAV file. Numbers go out in the host's byte order and the format is
// little-endian, so this relies on a little-endian host. One second gives 22050 samples, a data
// size of 44100 bytes and a RIFF size of 44136.
void WriteTone(const std::filesystem::path& file, double seconds) {
    constexpr int kRate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * kRate);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk's header make the 36.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format chunk has 16 bytes of fields: PCM, one channel, the sample rate, bytes per second
    // (44100), bytes per sample frame and bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // Samples swing between -8000 and 8000. The cast to unsigned keeps the two's complement bits
    // of the negative ones. A step of 0.05 radians at this rate is a tone of about 175 Hz.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(std::lround(8000.0 * std::sin(i * 0.05))));
}

class SdlMixerBackendTest : public ::testing::Test {
protected:
    // SDL reads the variable when its audio starts, so it has to be set before the first back end
    // is made. The 1 overrides a value from the environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    void SetUp() override {
        WriteTone(folder_ / "beep.wav", 1.0);
        WriteTone(folder_ / "song.wav", 2.0);
        auto backend = std::make_unique<SdlMixerBackend>(std::vector<std::filesystem::path>{folder_.Path()});
        // Taken before the move, as the player owns the back end afterwards and the tests still
        // need to question the mixer.
        mixer_ = backend.get();
        withMixer_ = std::make_unique<SoundPlayer>(std::move(backend));
        headless_ = std::make_unique<SoundPlayer>(std::make_unique<HeadlessSoundBackend>());
        for (SoundPlayer* player : {withMixer_.get(), headless_.get()}) {
            ASSERT_TRUE(player->RegisterClip("beep", 1.0f));
            ASSERT_TRUE(player->RegisterClip("song", 2.0f));
            // Has a length for the player but no file in the folder, so the player can keep a
            // voice that the mixer cannot sound.
            ASSERT_TRUE(player->RegisterClip("absent", 1.0f));
        }
    }
    // Declared first, so the players, and the mixer with its clips, go before the folder.
    testsupport::ScratchDir folder_{"mixer"};
    // Not owned; valid for as long as withMixer_ lives.
    SdlMixerBackend* mixer_ = nullptr;
    std::unique_ptr<SoundPlayer> withMixer_;
    std::unique_ptr<SoundPlayer> headless_;
};

// Runs each step on both players and then compares every id handed out so far, not just the
// newest, so that a voice ended by a later step is seen to end in both players and to fall silent
// in the mixer.
TEST_F(SdlMixerBackendTest, AgreesWithTheHeadlessBackEndCallForCall) {
    ASSERT_TRUE(mixer_->IsOpen()) << mixer_->OpenError();
    const SoundClip beep("beep");
    const SoundClip song("song");
    const SoundClip absent("absent");
    struct Step {
        const char* what;
        std::function<int(SoundPlayer&)> call;  // returns the id played, or 0
    };
    const std::vector<Step> steps = {
        {"a click", [&](SoundPlayer& p) { return p.PlayUISound(beep, 0.8f); }},
        {"music fading in", [&](SoundPlayer& p) { return p.PlayMusic(song, 1.0f, true, true, 1.0f, 1.0f, 1.0f); }},
        {"half a second", [](SoundPlayer& p) { p.Update(0.5f); return 0; }},
        {"music at half volume", [](SoundPlayer& p) { p.SetGlobalMusicVolume(0.5f); return 0; }},
        {"a sound with no file", [&](SoundPlayer& p) { return p.PlaySound(absent, 1.0f, true); }},
        {"a looping level sound", [&](SoundPlayer& p) { return p.PlaySound(song, 0.6f, true); }},
        {"the music replaced", [&](SoundPlayer& p) { return p.PlayMusic(song, 0.7f, true, false, 0.5f, 0.5f, 1.0f); }},
        {"a quarter second", [](SoundPlayer& p) { p.Update(0.25f); return 0; }},
        {"clicks stopped", [](SoundPlayer& p) { p.StopAllUISounds(); return 0; }},
        {"sounds at a fifth", [](SoundPlayer& p) { p.SetGlobalSoundsVolume(0.2f); return 0; }},
        {"music stopped", [](SoundPlayer& p) { p.StopAllMusic(); return 0; }},
        {"a little later", [](SoundPlayer& p) { p.Update(0.3f); return 0; }},
        {"the scene changed", [](SoundPlayer& p) { p.OnSceneChanged(); return 0; }},
        {"everything over", [](SoundPlayer& p) { p.Update(3.0f); return 0; }},
    };
    int lastId = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const int mixed = step.call(*withMixer_);
        const int silent = step.call(*headless_);
        EXPECT_EQ(mixed, silent);
        // Steps that play nothing return 0 and leave the highest id as it was.
        lastId = std::max(lastId, mixed);
        for (int id = 1; id <= lastId; ++id) {
            SCOPED_TRACE(id);
            EXPECT_EQ(withMixer_->IsPlaying(id), headless_->IsPlaying(id));
            const auto a = withMixer_->FindAudio(id);
            const auto b = headless_->FindAudio(id);
            ASSERT_EQ(a.has_value(), b.has_value());
            if (!a) {
                EXPECT_FALSE(mixer_->IsVoiceSounding(id)) << "a voice the player ended still sounds";
                continue;
            }
            EXPECT_FLOAT_EQ(a->effectiveVolume, b->effectiveVolume);
            // A voice that has a file and does not loop is not checked for sound: the mixer plays
            // it in real time while the player's clock moves only with Update, so it may or may
            // not have run out.
            if (a->clip.Name() == "absent") {
                EXPECT_FALSE(mixer_->IsVoiceSounding(id));
            } else if (a->loop) {
                // Looping voices sound until stopped, however slow the machine.
                ASSERT_TRUE(mixer_->VoiceGain(id).has_value());
                // The mixer rounds to whole steps. The level sound at 0.6 under a global volume of
                // 0.2 has gain 0.12, or 15.36 steps; playing it at 15 gives 0.117, within one
                // step.
                EXPECT_NEAR(*mixer_->VoiceGain(id), a->effectiveVolume, kGainStep);
            }
        }
    }
    // The last step advances three seconds, longer than any fade asked for above.
    EXPECT_TRUE(withMixer_->PlayingAudios(AudioKind::Music).empty());
}

TEST_F(SdlMixerBackendTest, FindsClipFilesOnlyInsideItsFolders) {
    ASSERT_TRUE(mixer_->IsOpen()) << mixer_->OpenError();
    EXPECT_TRUE(mixer_->HasClip("beep"));
    EXPECT_FALSE(mixer_->HasClip("absent"));
    // Joined to the folder this path leads back to the real beep.wav, so the answer is false only
    // if names that climb out of the folder are turned down.
    EXPECT_FALSE(mixer_->HasClip("../" + folder_.Path().filename().string() + "/beep"));
}

// The first number of a pan is the angle clockwise from where the listener faces, in degrees from
// 0 to 359; the second is the distance, from 0 to 255 at the farthest heard.
TEST(SdlMixerPanTest, ASoundIsPannedToItsSideOfTheListenerAndSoftenedWithDistance) {
    struct Case {
        const char* where;
        SoundPosition listener;
        float yaw;
        SoundPosition source;
        SdlMixerBackend::Pan pan;
    };
    const float far = SdlMixerBackend::kFarthestHeard;
    // The angle is the source's bearing less the yaw, wrapped into one turn: bearing 0 (+z) with
    // yaw 90 gives -90, so 270. The distance is 255 times the share of the farthest heard,
    // rounded: half of it gives 127.5, so 128. Straight overhead there is no bearing and the angle
    // is 0 whatever the yaw, but height still counts as distance. Past the limit it stays at 255.
    const Case cases[] = {
        {"ahead, facing +z", {0, 0, 0}, 0.0f, {0, 0, 10}, {0, 43}},
        {"to the right, facing +z", {0, 0, 0}, 0.0f, {10, 0, 0}, {90, 43}},
        {"behind", {0, 0, 0}, 0.0f, {0, 0, -10}, {180, 43}},
        {"to the left", {0, 0, 0}, 0.0f, {-10, 0, 0}, {270, 43}},
        {"ahead once the listener turns to +x", {0, 0, 0}, 90.0f, {10, 0, 0}, {0, 43}},
        {"to the left once it turns to +x", {0, 0, 0}, 90.0f, {0, 0, 10}, {270, 43}},
        {"from a listener elsewhere", {5, 1.6f, 5}, 0.0f, {5, 1.6f, 5 + far / 2}, {0, 128}},
        {"overhead: no side", {0, 0, 0}, 45.0f, {0, 6, 0}, {0, 26}},
        {"beyond the farthest heard", {0, 0, 0}, 0.0f, {0, 0, far * 3}, {0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(SdlMixerBackend::PanOf(c.listener, c.yaw, c.source), c.pan);
    }
}

}  // namespace
}  // namespace platform
