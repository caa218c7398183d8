// The persistent-singleton rule, for every persistent type of the profile, the catalogue and
// the audio: the first instance survives every scene change, later ones destroy themselves
// on creation and do nothing else.
#include <gtest/gtest.h>

#include "audio/AudioClipFiles.h"
#include "catalogue/GameData.h"
#include "catalogue/StoreData.h"
#include "platform/engine/Scene.h"
#include "profile/GameEconomy.h"
#include "profile/GamePlayTime.h"
#include "support/GameWorld.h"

namespace {

using testsupport::GameWorld;

template <class T>
class PersistentSingletonRulesTest : public ::testing::Test {
protected:
    PersistentSingletonRulesTest() {
        for (const char* name : {"Splash", "Loading", "Menu"}) {
            world.AddScene(name, [](platform::Engine& engine, platform::Scene& scene) {
                scene.AddRoot(engine, "Holder").AddComponent<T>();
                scene.AddRoot(engine, "Other");
            });
        }
    }

    GameWorld world;
};

using PersistentTypes = ::testing::Types<GameEconomy, GamePlayTime, GameData, StoreData, AudioClipFiles>;
TYPED_TEST_SUITE(PersistentSingletonRulesTest, PersistentTypes);

TYPED_TEST(PersistentSingletonRulesTest, FirstInstanceSurvivesSceneChangesAndLaterOnesDestroyThemselves) {
    GameWorld& world = this->world;
    EXPECT_EQ(TypeParam::instance(world.Engine()), nullptr);
    world.Start();
    TypeParam* first = TypeParam::instance(world.Engine());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->Node(), world.Engine().PersistentRoots().front().get());
    EXPECT_EQ(world.Engine().ActiveScene()->FindRoot("Holder"), nullptr);

    for (const char* next : {"Loading", "Menu", "Splash"}) {
        world.RunFrames(2);
        world.LoadScene(next);
        EXPECT_EQ(TypeParam::instance(world.Engine()), first) << next;
        EXPECT_EQ(world.Engine().PersistentRoots().size(), 1u) << next;
        // The newcomer's object is gone from its scene at once; the scene's other objects stay.
        EXPECT_EQ(world.Engine().ActiveScene()->FindRoot("Holder"), nullptr) << next;
        EXPECT_NE(world.Engine().ActiveScene()->FindRoot("Other"), nullptr) << next;
    }
    world.RunFrames(2);
    EXPECT_EQ(TypeParam::instance(world.Engine()), first);
    EXPECT_TRUE(world.DrainLog().empty());
}

}  // namespace
