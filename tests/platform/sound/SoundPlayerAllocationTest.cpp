/*
 * Runs a crowded stretch of playback and checks that the heap allocation counter does not move
 * while clips are played, faded, rescaled and stopped.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"


#include "platform/sound/SoundPlayer.h"


namespace platform {
namespace {

TEST(SoundPlayerAllocation, PlaysAndUpdatesWithinTheReservedSlotsAllocateNothing) {
    SoundPlayer player;
    // Any copy of this long name made during a play would need heap memory and show up in the
    // count.
    const SoundClip click("a_clip_name_too_long_for_the_small_string_buffer");
    const SoundClip music("menu_music");
    ASSERT_TRUE(player.RegisterClip(click.Name(), 0.1f));
    ASSERT_TRUE(player.RegisterClip(music.Name(), 120.0f));

    // Read after the clips are built and registered, so the allocations of that setup stay outside
    // the measurement.
    const long before = testsupport::AllocationCount();
    player.PlayMusic(music, 1.0f, true, true, 2.0f, 1.0f, 1.0f);
    player.PlayMusic(music, 1.0f, true, true, 2.0f, 1.0f, 3.0f);
    for (int i = 0; i < 8; ++i) player.PlaySound(music, 0.5f, true);
    for (int frame = 0; frame < 240; ++frame) {
        if (frame % 20 == 0) player.PlayUISound(click);
        player.SetGlobalMusicVolume(frame % 2 == 0 ? 0.5f : 1.0f);
        player.Update(1.0f / 60.0f);
    }
    player.StopAllMusic();
    player.Update(1.0f / 60.0f);
    EXPECT_EQ(testsupport::AllocationCount() - before, 0);
    // The 240 frames cover 4 s, enough for the 3 s replacement fade to end, while the 1 s fade of
    // the second track has barely begun.
    EXPECT_EQ(player.PlayingAudios(AudioKind::Music).size(), 1u) << "the fades did run";
}

}  // namespace
}  // namespace platform
