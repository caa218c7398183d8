/*
 * Checks how the story and store catalogues answer a lookup by position, and what a bad position
 * does to the running game. StartWith puts both holders into the first scene and runs one frame;
 * the tests then look records up through each holder's instance. A position outside the array
 * throws, and the engine turns that into one log line and an abandoned call or hook while the game
 * goes on. CheckedAt is also tested directly, without an engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/CheckedAt.h"
#include "catalogue/GameData.h"
#include "catalogue/StoreData.h"
#include "platform/engine/Scene.h"
#include "support/GameWorld.h"

namespace {

using testsupport::GameWorld;

Story::StoryInformation StoryNamed(const std::string& name) {
    Story::StoryInformation story;
    story.storyName = name;
    story.storySceneName = name + "Scene";
    // Two default levels, so that a story is not an empty shell; the lookups here do not read
    // them.
    story.allLevelInformation.resize(2);
    return story;
}

Store::StoreInformation StoreNamed(const std::string& name) {
    Store::StoreInformation store;
    store.storeName = name;
    return store;
}

// The two persistent holders in the first scene with `stories` and `stores` records; a later
// scene brings duplicates holding other data.
class CatalogueLookupTest : public ::testing::Test {
protected:
    void StartWith(std::vector<Story::StoryInformation> stories, std::vector<Store::StoreInformation> stores) {
        // The lists are captured by value, so the scene builder owns its data and does not depend
        // on the arguments of StartWith.
        world.AddScene("Splash", [stories, stores](platform::Engine& engine, platform::Scene& scene) {
            scene.AddRoot(engine, "GameData").AddComponent<GameData>().allStoryInformation = stories;
            scene.AddRoot(engine, "StoreData").AddComponent<StoreData>().allStoreInformation = stores;
        });
        world.AddScene("Menu", [](platform::Engine& engine, platform::Scene& scene) {
            // The name "Other" differs from the names the tests pass in, so a duplicate that took
            // over would show at once.
            scene.AddRoot(engine, "GameData").AddComponent<GameData>().allStoryInformation = {StoryNamed("Other")};
            scene.AddRoot(engine, "StoreData").AddComponent<StoreData>().allStoreInformation = {StoreNamed("Other")};
        });
        world.Start();
        world.RunFrames(1);
    }

    GameWorld world;
};

TEST_F(CatalogueLookupTest, LookupHandsOutTheHeldRecordItself) {
    StartWith({StoryNamed("Desert")}, {StoreNamed("Guns")});
    const GameData& data = *GameData::instance(world.Engine());
    const StoreData& stores = *StoreData::instance(world.Engine());
    // Comparing addresses proves that a reference to the stored element comes back; a copy with
    // equal contents would fail.
    EXPECT_EQ(&data.getSelectedStoryInformation(0), &data.allStoryInformation[0]);
    EXPECT_EQ(data.getSelectedStoryInformation(0).storyName, "Desert");
    EXPECT_EQ(&stores.getSelectedStoreInformation(0), &stores.allStoreInformation[0]);
    EXPECT_EQ(stores.getSelectedStoreInformation(0).storeName, "Guns");
}

TEST_F(CatalogueLookupTest, PositionsFollowTheArrayOrder) {
    StartWith({StoryNamed("Desert"), StoryNamed("City"), StoryNamed("Snow")},
              {StoreNamed("Guns"), StoreNamed("Garnade"), StoreNamed("Health")});
    EXPECT_EQ(GameData::instance(world.Engine())->getSelectedStoryInformation(2).storyName, "Snow");
    EXPECT_EQ(StoreData::instance(world.Engine())->getSelectedStoreInformation(1).storeName, "Garnade");
}

TEST_F(CatalogueLookupTest, PositionOutsideTheArrayAbandonsTheCallWithOneLogLine) {
    StartWith({StoryNamed("Desert"), StoryNamed("City"), StoryNamed("Snow")}, {StoreNamed("Guns")});
    struct Case {
        const char* name;
        // The holder is looked up inside the lambda when it runs, and the call happens under
        // world.Input, which catches the failure.
        std::function<void()> lookup;
        const char* message;
    };
    // The cases cover both ends of the range: the length itself is already outside, as 3 is for
    // three stories, and a negative position is reported as it was given. The message picks the
    // singular for a count of 1, hence "the 1 store".
    const std::vector<Case> cases = {
        {"story at the length", [this] { (void)GameData::instance(world.Engine())->getSelectedStoryInformation(3); },
         "story index 3 outside the 3 stories"},
        {"story far out", [this] { (void)GameData::instance(world.Engine())->getSelectedStoryInformation(7); },
         "story index 7 outside the 3 stories"},
        {"negative story", [this] { (void)GameData::instance(world.Engine())->getSelectedStoryInformation(-1); },
         "story index -1 outside the 3 stories"},
        {"store at the length", [this] { (void)StoreData::instance(world.Engine())->getSelectedStoreInformation(1); },
         "store index 1 outside the 1 store"},
    };
    for (const Case& c : cases) {
        // Shows that the failure leaves the whole input action at once: the statement after the
        // lookup must not run.
        bool reachedTheEnd = false;
        EXPECT_FALSE(world.Input(c.name, [&] {
            c.lookup();
            reachedTheEnd = true;
        })) << c.name;
        EXPECT_FALSE(reachedTheEnd) << c.name;
        const auto log = world.DrainLog();
        // The log is drained in every round, so one line here means one line per bad lookup.
        ASSERT_EQ(log.size(), 1u) << c.name;
        EXPECT_NE(log[0].find(c.message), std::string::npos) << log[0];
    }
    // The game goes on.
    world.RunFrames(1);
    EXPECT_EQ(GameData::instance(world.Engine())->getSelectedStoryInformation(0).storyName, "Desert");
}

// A lookup from a component's before-first-frame step: the step is abandoned, the frame and
// the rest of the game go on.
class LooksUpStory : public platform::Component {
public:
    // Set by the scene builder after AddComponent and read in OnStart, so it must be in place
    // before the first frame.
    int storyIndex = 0;
    bool finished = false;
    int frames = 0;

protected:
    void OnStart() override {
        (void)GameData::instance(GetEngine())->getSelectedStoryInformation(storyIndex);
        // Reached only if the lookup returns; a throw skips it.
        finished = true;
    }
    // Counts frames to show that the component is still updated after its start step has failed.
    void OnUpdate(float) override { ++frames; }
};

TEST_F(CatalogueLookupTest, BadLookupInAHookAbandonsOnlyThatHook) {
    StartWith({StoryNamed("Desert")}, {StoreNamed("Guns")});
    world.AddScene("Level", [](platform::Engine& engine, platform::Scene& scene) {
        // The catalogue holds one story, so position 1 is the first one outside.
        scene.AddRoot(engine, "GameController").AddComponent<LooksUpStory>().storyIndex = 1;
    });
    world.LoadScene("Level");
    world.RunFrames(3);
    auto* looker = world.Engine().FindComponent<LooksUpStory>();
    ASSERT_NE(looker, nullptr);
    EXPECT_FALSE(looker->finished);
    // All three frames reached the component, including the one whose start step was abandoned,
    // and the single log line below shows that the step is not tried again.
    EXPECT_EQ(looker->frames, 3);
    const auto log = world.DrainLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("story index 1 outside the 1 story"), std::string::npos) << log[0];
}

TEST_F(CatalogueLookupTest, DuplicateHoldersInALaterSceneDoNotReplaceTheCatalogue) {
    StartWith({StoryNamed("Desert")}, {StoreNamed("Guns")});
    // The menu scene brings its own holders, but the ones from the first scene persist and stay
    // the instance.
    world.LoadScene("Menu");
    world.RunFrames(1);
    EXPECT_EQ(GameData::instance(world.Engine())->getSelectedStoryInformation(0).storyName, "Desert");
    EXPECT_EQ(StoreData::instance(world.Engine())->getSelectedStoreInformation(0).storeName, "Guns");
    EXPECT_EQ(GameData::instance(world.Engine())->allStoryInformation.size(), 1u);
}

TEST(CheckedAtTest, MutableAccessReachesTheElementAndEmptyArraysRejectEveryPosition) {
    std::vector<int> ids = {4, 5};
    // On a mutable vector CheckedAt returns a reference that can be assigned through: position 1
    // changes from 5 to 9 in the vector itself.
    CheckedAt(ids, 1, "story", "stories") = 9;
    EXPECT_EQ(ids[1], 9);
    const std::vector<int> none;
    EXPECT_THROW((void)CheckedAt(none, 0, "quest", "quests"), std::out_of_range);
    try {
        (void)CheckedAt(none, 0, "quest", "quests");
    } catch (const std::out_of_range& e) {
        // Zero takes the plural, and the exact text matters because it is what ends up in the log.
        EXPECT_STREQ(e.what(), "quest index 0 outside the 0 quests");
    }
}

}  // namespace
