/*
 * Reaches the audio front by name, through the type registry, instead of by direct calls. The
 * fixture registers the types, starts a game with the component in it and runs one frame; Call
 * then finds a method and the live component and runs the method as player input, while Describe
 * turns a field into text. Results are checked against the sound player and the component's own
 * fields.
 */
#include "audio/AudioTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/AudioClipFiles.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneFileSource.h"
#include "platform/engine/Scene.h"
#include "support/GameWorld.h"

namespace {

using testsupport::GameWorld;

// The audio front built in code (clips cannot be named in scene files yet) and reached
// through the registry, as buttons and the console reach it.
class AudioTypesTest : public ::testing::Test {
protected:
    AudioTypesTest() {
        // Must come before any lookup by name: Info() dereferences the result of FindComponent
        // without a check.
        RegisterAudioTypes(registry);
        EXPECT_TRUE(world.Sound().RegisterClip("menu_music", 120.0f));
        world.AddScene("Splash", [](platform::Engine& engine, platform::Scene& scene) {
            auto& audio = scene.AddRoot(engine, "AudioClipFiles").AddComponent<AudioClipFiles>();
            audio.uiButtonClickAudioClip = platform::SoundClip("click");
            audio.backgroundMusicAudioClip = platform::SoundClip("menu_music");
            audio.storyMusicAudioClip = {platform::SoundClip("story0"), platform::SoundClip("story1")};
        });
        world.Start();
        world.RunFrames(1);
    }

    const platform::ComponentTypeInfo& Info() { return *registry.FindComponent("AudioClipFiles"); }
    // The field name has to be a registered one, since the result of FindField is used unchecked.
    std::string Describe(const std::string& field) {
        return Info().FindField(field)->describe(AudioClipFiles::instance(world.Engine()), registry);
    }
    // False has three causes: the method name is unknown, no live component exists, or the method
    // abandoned its call. Only the last goes through world.Input, so a test that expects a
    // rejection also counts the log lines.
    bool Call(const std::string& method, const platform::MethodArg& arg = {}) {
        const platform::MethodInfo* bound = Info().FindMethod(method);
        if (bound == nullptr) return false;
        platform::Component* live = registry.LiveComponent(world.Engine(), "AudioClipFiles");
        return live != nullptr && world.Input(method, [&] { bound->invoke(*live, arg); });
    }

    platform::ComponentRegistry registry;
    GameWorld world;
};

TEST_F(AudioTypesTest, OperationsAreCallableByName) {
    EXPECT_TRUE(Call("PlayBackgroundMusic"));
    EXPECT_EQ(world.Sound().CurrentMusic()->id, AudioClipFiles::instance(world.Engine())->bankgroundMusicFileId);
    // The argument arrives as a number with a fraction part and is used as a story position: 1.0
    // selects "story1".
    EXPECT_TRUE(Call("PlayStoryMusic", 1.0));
    EXPECT_EQ(world.Sound().CurrentMusic()->clip, platform::SoundClip("story1"));
    EXPECT_TRUE(Call("PauseAllMusic"));
    EXPECT_EQ(world.Sound().GlobalMusicVolume(), 0.0f);
    EXPECT_TRUE(Call("ResumeAllMusic"));
    // No music volume is stored in this profile, so resuming returns to the default of 1.
    EXPECT_EQ(world.Sound().GlobalMusicVolume(), 1.0f);
    EXPECT_TRUE(Call("PlayUIButtonSound"));
    EXPECT_TRUE(Call("SettingGlobalSoundAndMusicVolume"));
    // Two tracks make 0 and 1 the valid positions, so 2 is the first one outside.
    EXPECT_FALSE(Call("PlayStoryMusic", 2.0));  // no third chapter track: one log line
    EXPECT_EQ(world.DrainLog().size(), 1u);
}

TEST_F(AudioTypesTest, RecordedIdsAndHandlesReadAsAudioIds) {
    const AudioClipFiles& audio = *AudioClipFiles::instance(world.Engine());
    EXPECT_EQ(Describe("bankgroundMusicFileId"), std::to_string(audio.bankgroundMusicFileId));
    EXPECT_EQ(Describe("bankgroundMusicFileAudio"), std::to_string(audio.bankgroundMusicFileAudio.Id()));
    EXPECT_EQ(Describe("uiButtonSoundFileAudio"), std::to_string(audio.uiButtonSoundFileAudio.Id()));
    const std::string ids =
        "[" + std::to_string(audio.storyMusicFileId[0]) + ", " + std::to_string(audio.storyMusicFileId[1]) + "]";
    EXPECT_EQ(Describe("storyMusicFileId"), ids);
    // The handles read the same as the ids only because no story music has been played since
    // start-up; a later play would change the id and not the handle.
    EXPECT_EQ(Describe("storyMusicFileAudio"), ids);
    EXPECT_EQ(registry.LiveComponent(world.Engine(), "AudioClipFiles"), AudioClipFiles::instance(world.Engine()));
}

}  // namespace
