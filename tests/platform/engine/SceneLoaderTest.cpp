/*
 * Drives the scene loader through whole frames and checks when a switch happens, what dies with
 * the old scene and what lives on. Scenes are builder functions registered under a name, and their
 * probes and sentinels write into one journal whose order the tests compare. A direct request is
 * carried out at the end of the frame or of the input, while a background one is prepared over
 * several frames and takes over at the top of a later one. Reading the journal or the log empties
 * it, so a test reads it once just before the part it wants to examine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class SceneLoaderTest : public EngineTest {
protected:
    // Leaves the engine in "Loading", the scene added first, with no frame run yet. The journal is
    // emptied last, so that tests do not see the creation steps of this first build.
    SceneLoaderTest() {
        scenes.Add("Loading", [this](Engine& e, Scene& s) {
            // The request comes before the name is recorded, so the entry for the asking frame
            // shows what the rest of that frame still sees.
            AddProbe(Root(s, "Loader"), "loader").onUpdate = [this, &e](Probe&, float) {
                if (loadInFrame == e.FrameCount()) e.Loader().LoadScene("Menu");
                if (asyncInFrame == e.FrameCount()) handle = e.Loader().LoadSceneAsync("Menu");
                sceneSeenInFrame.push_back(e.Loader().ActiveSceneName());
            };
            // Set again whenever "Loading" is built, so after a reload it points at the new copy;
            // a test that needs the old one must copy the Ref first.
            oldObject = &Root(s, "Old");
            oldObject->AddComponent<Sentinel>([this] { journal.push_back("old.freed"); });
            // Made persistent in its own creation step. Although this root is added last, its
            // update then comes before the loader's.
            AddProbe(Root(s, "Keeper"), "keeper").onCreate = [&e](Probe& p) { e.MakePersistent(p.Node()); };
        });
        scenes.Add("Menu", [this](Engine&, Scene& s) { AddProbe(Root(s, "Menu"), "menu"); });
        engine.LoadFirstScene();
        TakeJournal();
    }

    // Frame numbers at which the loader probe asks for "Menu". Frames count from 1 while updates
    // run, so 0 means it does not ask.
    std::uint64_t loadInFrame = 0;
    std::uint64_t asyncInFrame = 0;
    std::shared_ptr<const AsyncSceneLoad> handle;
    std::vector<std::string> sceneSeenInFrame;
    Ref<SceneNode> oldObject;
};

// Frame 1 passes without a request and frame 2 asks. "Menu" is created after both updates of frame
// 2, and the old scene's memory goes only after that.
TEST_F(SceneLoaderTest, LoadSceneSwitchesAtTheEndOfTheFrameThatAskedForIt) {
    loadInFrame = 2;
    Frames(1);
    TakeJournal();
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("keeper.update", "loader.update", "menu.create", "old.freed"));
    EXPECT_THAT(sceneSeenInFrame, ElementsAre("Loading", "Loading")) << "the rest of the frame is still the old scene";
    EXPECT_EQ(engine.Loader().ActiveSceneName(), "Menu");
    EXPECT_TRUE(oldObject.IsNull());

    Frames(1);
    // The menu was created at the end of frame 2, so its start step waits for frame 3.
    EXPECT_THAT(TakeJournal(), ElementsAre("menu.start", "keeper.update", "menu.update"))
        << "persistent objects survive and still come first";
}

// Outside a frame the request is only noted: the name and the old objects stay as they are until
// EndInput carries it out, with no frame needed.
TEST_F(SceneLoaderTest, LoadSceneBetweenFramesTakesEffectWhenTheInputEnds) {
    Frames(1);
    engine.Loader().LoadScene("Menu");
    EXPECT_EQ(engine.Loader().ActiveSceneName(), "Loading");
    EXPECT_FALSE(oldObject.IsNull());
    TakeJournal();
    engine.EndInput();
    EXPECT_EQ(engine.Loader().ActiveSceneName(), "Menu");
    EXPECT_TRUE(oldObject.IsNull());
    EXPECT_THAT(TakeJournal(), ElementsAre("menu.create", "old.freed"));
    ASSERT_NE(engine.Find("Keeper"), nullptr);
    EXPECT_EQ(engine.Find("Loader"), nullptr);
}

// Progress is 0.9 times the share of slices prepared, and the asking frame prepares none. With 4
// slices, frames 1 to 5 give 0, 0.225, 0.45, 0.675 and 0.9, and frame 6 switches and jumps to 1.
TEST(SceneLoader, BackgroundLoadRisesTo09WhilePreparingAndIsDoneOnlyOnceItReplacedTheScene) {
    struct Case {
        int slices;
        std::vector<float> progressAfterEachFrame;  // the load asked for in frame 1
    };
    const Case cases[] = {
        {1, {0.0f, 0.9f}},
        {3, {0.0f, 0.3f, 0.6f, 0.9f}},
        {4, {0.0f, 0.225f, 0.45f, 0.675f, 0.9f}},
    };
    for (const Case& c : cases) {
        // Preparation is counted in frames, not in scaled time, so a game paused at scale 0 must
        // load just as fast.
        for (const float timeScale : {1.0f, 0.0f}) {
            SCOPED_TRACE(testing::Message() << c.slices << " slices at time scale " << timeScale);
            TestWorld w;
            std::shared_ptr<const AsyncSceneLoad> load;
            w.StartIn("Loading", [&](Engine& e, Scene& s) {
                // Asked for in a start step, which runs in frame 1; until then the handle is null.
                w.AddProbe(w.Root(s, "Loader"), "loader").onStart = [&](Probe&) { load = e.Loader().LoadSceneAsync("Menu"); };
            });
            w.scenes.Add("Menu", [&](Engine&, Scene& s) { w.AddProbe(w.Root(s, "Menu"), "menu"); });
            w.scenes.SetSlices(c.slices);
            w.engine.Clock().SetTimeScale(timeScale);
            for (const float expected : c.progressAfterEachFrame) {
                w.Frames(1);
                ASSERT_NE(load, nullptr);
                EXPECT_FLOAT_EQ(load->Progress(), expected);
                EXPECT_FALSE(load->IsDone());
                EXPECT_EQ(w.engine.Loader().ActiveSceneName(), "Loading");
            }
            w.Frames(1);
            EXPECT_TRUE(load->IsDone());
            EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
            EXPECT_EQ(w.engine.Loader().ActiveSceneName(), "Menu");
            // A count of 3 would mean that the switch prepared the scene again instead of using
            // the plan made in the background.
            EXPECT_EQ(w.scenes.PlansMade(), 2) << "the first scene and this one";
            Lines menuCalls;
            for (const std::string& line : w.journal) {
                if (line.starts_with("menu.")) menuCalls.push_back(line);
            }
            EXPECT_THAT(menuCalls, ElementsAre("menu.create", "menu.start", "menu.update"))
                << "the new scene takes over at the top of the frame and runs in it";
        }
    }
}

// With 2 slices, frame 1 asks, frames 2 and 3 prepare (0.45, then 0.9), and frame 4 switches.
TEST_F(SceneLoaderTest, BackgroundLoadOwnerDiesWithTheOldSceneWhilePersistentObjectsSurvive) {
    asyncInFrame = 1;
    scenes.SetSlices(2);
    Frames(3);
    EXPECT_EQ(engine.Loader().ActiveSceneName(), "Loading");
    Ref<SceneNode> keeper = engine.Find("Keeper");
    TakeJournal();
    Frames(1);
    // The test shares ownership of the handle, so it can still be read after the object that asked
    // for the load is gone.
    EXPECT_TRUE(handle->IsDone());
    EXPECT_TRUE(oldObject.IsNull());
    EXPECT_EQ(engine.Find("Loader"), nullptr);
    EXPECT_FALSE(keeper.IsNull());
    // The old loader gets no update in frame 4, because the switch comes before the updates. The
    // old memory is still freed last, after the new scene has run its first frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("menu.create", "menu.start", "keeper.update", "menu.update", "old.freed"));
}

// A child cannot stay under a parent that dies with the scene, so making it persistent turns it
// into a root at once, before any switch, and its own children go with it.
TEST_F(SceneLoaderTest, PersistentChildObjectLeavesItsParentAndSurvivesTheSwitchWithItsChildren) {
    SceneNode& parent = *engine.Find("Old");
    SceneNode& child = parent.AddChild("AudioClipFiles");
    child.AddChild("Source");
    engine.MakePersistent(child);
    EXPECT_EQ(parent.ChildCount(), 0u);
    const Ref<SceneNode> survivor = &child;
    engine.Loader().LoadScene("Menu");
    engine.EndInput();
    ASSERT_FALSE(survivor.IsNull());
    EXPECT_EQ(survivor->Parent(), nullptr);
    EXPECT_EQ(engine.FindByPath("/AudioClipFiles/Source"), &survivor->Child(0));
    EXPECT_TRUE(oldObject.IsNull());
}

// Exactly one log line is expected after several frames, so a failed request is dropped and not
// tried again in each frame.
TEST_F(SceneLoaderTest, UnknownSceneNameIsLoggedAndTheSceneStays) {
    engine.Loader().LoadScene("Nowhere");
    Frames(2);
    EXPECT_EQ(engine.Loader().ActiveSceneName(), "Loading");
    EXPECT_FALSE(oldObject.IsNull());
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("Nowhere")));

    const auto load = engine.Loader().LoadSceneAsync("Nowhere");
    Frames(5);
    // The caller still gets a handle for an unknown name, but it does not become done; code that
    // waits for IsDone alone would wait on.
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(engine.Loader().ActiveSceneName(), "Loading");
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("Nowhere")));
}

// The builder's exception ends in the log with its own message, and the old scene is still whole,
// so it must not be torn down before the new one has been built.
TEST_F(SceneLoaderTest, SceneWhoseDataIsBadIsLoggedAndTheSceneStays) {
    scenes.Add("Broken", [](Engine&, Scene&) { throw SceneLoadError("Broken.json at /objects/3: unknown type Gizmo"); });
    engine.Loader().LoadScene("Broken");
    engine.EndInput();
    EXPECT_EQ(engine.Loader().ActiveSceneName(), "Loading");
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("Broken.json at /objects/3")));

    // The same failure by the background path, which also shows that the loader still takes
    // requests after the first one failed.
    const auto load = engine.Loader().LoadSceneAsync("Broken");
    Frames(3);
    EXPECT_FALSE(load->IsDone());
    EXPECT_FALSE(oldObject.IsNull());
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("Broken.json at /objects/3")));
}

// Asking for the active scene's own name is a real switch: the old objects die and new ones are
// built under the same names. The Refs are copied first because the builder overwrites oldObject.
TEST_F(SceneLoaderTest, ReloadingTheActiveSceneBuildsItAfresh) {
    const Ref<SceneNode> firstLoader = engine.Find("Loader");
    const Ref<SceneNode> firstOld = oldObject;
    engine.Loader().LoadScene(engine.Loader().ActiveSceneName());
    engine.EndInput();
    EXPECT_EQ(engine.Loader().ActiveSceneName(), "Loading");
    EXPECT_TRUE(firstLoader.IsNull());
    ASSERT_NE(engine.Find("Loader"), nullptr);
    EXPECT_TRUE(firstOld.IsNull());
    EXPECT_FALSE(oldObject.IsNull()) << "the builder pointed it at the new copy";
}

}  // namespace
}  // namespace platform::test
