// The start-up the game builds on this engine: a splash that waits and loads "Loading" at once,
// and a "Loading" scene that waits 3 s and loads "Menu" in the background while a progress
// image fills, once a frame, from the handle's raw progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/TimedRoutine.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

TimedRoutine LoadAfter(Engine& e, float seconds, std::string scene) {
    co_await WaitSeconds{seconds};
    e.Loader().LoadScene(scene);
}

// `fills` collects the shown progress of each step; the routine ends when the load is done or
// when its owner goes with the old scene.
TimedRoutine LoadAsynchronously(Engine& e, std::string scene, std::vector<float>& fills, bool& sawDone) {
    const std::shared_ptr<const AsyncSceneLoad> load = e.Loader().LoadSceneAsync(scene);
    while (!load->IsDone()) {
        fills.push_back(std::clamp(load->Progress() / 0.9f, 0.0f, 1.0f));
        co_await NextFrame{};
    }
    sawDone = true;
}

struct BootWorld : TestWorld {
    explicit BootWorld(float waitForSecond) {
        scenes.Add("Splash", [this, waitForSecond](Engine& e, Scene& s) {
            AddProbe(Root(s, "Splash"), "splash").onStart = [&e, waitForSecond](Probe& self) {
                self.StartRoutine(LoadAfter(e, waitForSecond, "Loading"));
            };
        });
        scenes.Add("Loading", [this](Engine&, Scene& s) {
            AddProbe(Root(s, "Loading"), "loading").onStart = [this](Probe& self) {
                self.StartRoutine(WaitThenLoad(self, fills, sawDone));
            };
        });
        scenes.Add("Menu", [this](Engine& e, Scene& s) {
            AddProbe(Root(s, "Menu"), "menu").onCreate = [this, &e](Probe&) { menuInFrame = e.FrameCount(); };
        });
        scenes.SetSlices(3);
        engine.LoadFirstScene();
    }

    static TimedRoutine WaitThenLoad(Component& owner, std::vector<float>& fills, bool& sawDone) {
        co_await WaitSeconds{3.0f};
        owner.StartRoutine(LoadAsynchronously(owner.GetEngine(), "Menu", fills, sawDone));
    }

    // Runs frames until `scene` is active; returns the frame at whose end (or start) it was.
    std::uint64_t RunUntil(const std::string& scene) {
        for (int guard = 0; guard < 10000 && engine.Loader().ActiveSceneName() != scene; ++guard) engine.Frame();
        return engine.FrameCount();
    }

    std::vector<float> fills;
    bool sawDone = false;
    std::uint64_t menuInFrame = 0;
};

TEST(BootSequence, SplashWaitThenLoadingWaitThenBackgroundLoadLandOnTheirFrames) {
    struct Case {
        float waitForSecond;
        std::uint64_t loadingFrame;  // the frame at whose end "Loading" replaced the splash
    };
    const Case cases[] = {
        {0.0f, 2},  // one frame after the splash starts
        {1.5f, 91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waitForSecond);
        BootWorld w(c.waitForSecond);
        EXPECT_EQ(w.RunUntil("Loading"), c.loadingFrame);
        EXPECT_EQ(w.RunUntil("Menu"), c.loadingFrame + 1 + 180 + 4)
            << "start, 3 s, then the request frame and three slices; the switch opens the next frame";
        EXPECT_EQ(w.menuInFrame, w.engine.FrameCount());
        EXPECT_THAT(w.fills, ElementsAre(FloatEq(0.0f), FloatEq(1.0f / 3.0f), FloatEq(2.0f / 3.0f), FloatEq(1.0f)));
        EXPECT_FALSE(w.sawDone) << "the routine went with its owner's scene";
    }
}

TEST(BootSequence, TimeScaleZeroHoldsTheWaitsButNotARunningBackgroundLoad) {
    BootWorld w(0.0f);
    w.RunUntil("Loading");
    w.engine.Clock().SetTimeScale(0.0f);  // the consent notice
    w.Frames(600);
    EXPECT_EQ(w.engine.Loader().ActiveSceneName(), "Loading");
    EXPECT_TRUE(w.fills.empty()) << "the 3 s wait stands still";

    w.engine.Clock().SetTimeScale(1.0f);
    w.Frames(179);
    EXPECT_TRUE(w.fills.empty());
    w.Frames(1);
    ASSERT_EQ(w.fills.size(), 1u) << "3 s of scaled time";
    w.engine.Clock().SetTimeScale(0.0f);
    const std::uint64_t requested = w.engine.FrameCount();
    EXPECT_EQ(w.RunUntil("Menu"), requested + 4);
    EXPECT_EQ(w.fills.size(), 4u) << "the load kept filling the image at scale 0";
}

}  // namespace
}  // namespace platform::test
