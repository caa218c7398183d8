// Splash → "Loading" → "Menu": the waits on game time, the music, and the "Loading" scene's
// progress image.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "audio/AudioClipFiles.h"
#include "frontend/Loading.h"
#include "frontend/Splash.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "support/GameWorld.h"

namespace {

using testsupport::GameWorld;

// Frames of 1/60 s in one second of game time.
constexpr int kFramesPerSecond = 60;

// Build must run first in each test: it registers the three scenes and starts the world on
// "Splash". The test then steps frames and reads the result through Scene(), Fill() and Title().
// These look up the active scene on each call, because a scene change leaves earlier node
// references pointing at the old scene.
class BootSequence : public ::testing::Test {
protected:
    // The splash waits `wait` seconds; the menu takes `menuFrames` frames to prepare.
    void Build(float wait, bool withAudio = true, int menuFrames = 3) {
        // A failed ASSERT returns from Build alone, so the scenes would not be registered and the
        // test body would still run on.
        ASSERT_TRUE(world.Sound().RegisterClip("menu_music", 120.0f));
        world.AddScene("Splash", [wait, withAudio](platform::Engine& engine, platform::Scene& scene) {
            if (withAudio) {
                scene.AddRoot(engine, "AudioClipFiles").AddComponent<AudioClipFiles>().backgroundMusicAudioClip =
                    platform::SoundClip("menu_music");
            }
            scene.AddRoot(engine, "Splash").AddComponent<Splash>().waitForSecond = wait;
        });
        world.AddScene("Loading", [](platform::Engine& engine, platform::Scene& scene) {
            platform::SceneNode& root = scene.AddRoot(engine, "Loading");
            Loading& loading = root.AddComponent<Loading>();
            loading.loadingTopImage = &root.AddChild("Fill").AddComponent<platform::UiImage>();
            loading.loadingTopImage->filled = true;
            // A starting fill that the load never shows (it goes 0, 1/3, 2/3, 1), so 0.25 means
            // that nothing has written to the bar yet.
            loading.loadingTopImage->SetFillAmount(0.25f);
            root.AddChild("Title").AddComponent<platform::UiText>().text = "LOADING";
        });
        // menuFrames sets the steps of the bar: with 3, each frame of the load adds a third.
        world.AddScene(
            "Menu", [](platform::Engine& engine, platform::Scene& scene) { scene.AddRoot(engine, "Menu"); }, menuFrames);
        world.Start();
    }

    std::string Scene() { return world.Engine().ActiveScene()->Name(); }
    platform::SceneNode& LoadingRoot() {
        platform::SceneNode* root = world.Engine().ActiveScene()->FindRoot("Loading");
        // A function returning a reference cannot use ASSERT, so it throws; the test framework
        // reports the exception as a failure of the running test.
        if (root == nullptr) throw std::logic_error("the \"Loading\" scene is not showing");
        return *root;
    }
    float Fill() { return LoadingRoot().FindChild("Fill")->GetComponent<platform::UiImage>()->FillAmount(); }
    std::string Title() { return LoadingRoot().FindChild("Title")->GetComponent<platform::UiText>()->text; }

    // Runs frames up to the last one before "Loading" starts loading the menu (3 s of game time
    // after its first frame), the scene having just arrived.
    void RunLoadingWait() { world.RunFrames(Loading::kWaitSeconds * kFramesPerSecond); }

    GameWorld world;
};

TEST_F(BootSequence, SplashWaitsItsSecondsOfGameTimeThenLoadsLoadingAtOnce) {
    Build(2.0f);
    // The splash's first frame starts the wait; it ends 2 s of frame time later.
    world.RunFrames(1 + 2 * kFramesPerSecond - 1);
    // 120 frames have run: one that starts the wait and 119 of the 120 it lasts. Frame 121 ends
    // the wait and already shows "Loading".
    EXPECT_EQ(Scene(), "Splash");
    world.RunFrames(1);
    EXPECT_EQ(Scene(), "Loading");
}

TEST_F(BootSequence, WaitOfZeroLoadsLoadingOneFrameAfterTheSplashStarts) {
    Build(0.0f);
    // Even a zero wait is not checked until the frame after it starts, so frame 1 still shows the
    // splash and frame 2 changes the scene.
    world.RunFrames(1);
    EXPECT_EQ(Scene(), "Splash");
    world.RunFrames(1);
    EXPECT_EQ(Scene(), "Loading");
}

TEST_F(BootSequence, SplashWaitStandsStillWhileTimeIsStopped) {
    Build(2.0f);
    world.Engine().Clock().SetTimeScale(0.0f);
    // The splash's first frame falls in this stretch and starts the wait, but no game time is
    // added. That is why 120 running frames are enough below, not 121.
    world.RunSeconds(10);
    EXPECT_EQ(Scene(), "Splash");
    world.Engine().Clock().SetTimeScale(1.0f);
    world.RunFrames(2 * kFramesPerSecond);
    EXPECT_EQ(Scene(), "Loading");
}

TEST_F(BootSequence, SplashStartsTheBackgroundMusicThatCarriesIntoTheMenu) {
    Build(0.0f, true, 1);
    // One frame is enough for the music, as it starts with the splash itself and not at the scene
    // change.
    world.RunFrames(1);
    ASSERT_TRUE(world.Sound().CurrentMusic().has_value());
    EXPECT_EQ(world.Sound().CurrentMusic()->clip.Name(), "menu_music");
    // Five seconds cover the rest of the splash, the 3 s wait in "Loading" and the few frames of
    // the menu's load.
    world.RunSeconds(5);
    ASSERT_EQ(Scene(), "Menu");
    ASSERT_TRUE(world.Sound().CurrentMusic().has_value());
    EXPECT_EQ(world.Sound().CurrentMusic()->clip.Name(), "menu_music");
}

TEST_F(BootSequence, SplashWithoutTheAudioSingletonSaysSoAndGoesOn) {
    Build(0.0f, false);
    world.RunFrames(2);
    // The whole log is compared, so a second message would fail the test as well.
    EXPECT_EQ(world.DrainLog(), std::vector<std::string>{"Splash: no AudioClipFiles in the splash scene, so no background music"});
    EXPECT_EQ(Scene(), "Loading");
}

TEST_F(BootSequence, LoadingWaitsThreeSecondsThenFillsItsImageAndWritesNoText) {
    Build(0.0f);
    world.RunFrames(2);
    ASSERT_EQ(Scene(), "Loading");
    // The scene has not had a frame yet, so its first one starts the wait and these 180 frames
    // stop just short of the end.
    RunLoadingWait();
    EXPECT_FLOAT_EQ(Fill(), 0.25f) << "nothing is loaded before the wait is over";
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(Fill(), 0.0f) << "the load starts: an empty bar";
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(Fill(), 1.0f / 3.0f);
    EXPECT_EQ(Title(), "LOADING");
    // Two more thirds fill the bar. The menu takes over only in the following frame, so the full
    // bar is on screen for one frame.
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Title(), "LOADING");
    world.RunFrames(1);
    EXPECT_EQ(Scene(), "Menu");
}

TEST_F(BootSequence, LoadingWaitStandsStillWhileTimeIsStoppedButARunningLoadGoesOn) {
    Build(0.0f);
    world.RunFrames(2);
    world.Engine().Clock().SetTimeScale(0.0f);
    world.RunSeconds(10);
    EXPECT_EQ(Scene(), "Loading");
    EXPECT_FLOAT_EQ(Fill(), 0.25f);

    // The wait began with the scene's first frame: 3 s of running time end it.
    world.Engine().Clock().SetTimeScale(1.0f);
    RunLoadingWait();
    EXPECT_FLOAT_EQ(Fill(), 0.0f) << "the load has just started";
    world.Engine().Clock().SetTimeScale(0.0f);
    // The load advances by frames and not by game time: three frames fill the bar although the
    // clock stands still.
    world.RunFrames(3);
    ASSERT_EQ(Scene(), "Loading");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    world.RunFrames(1);
    EXPECT_EQ(Scene(), "Menu");
}

}  // namespace
