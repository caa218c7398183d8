// The engine's one registry of shared objects: what the application provides, the instance a
// component registers, and what the engine makes on first use; each engine's own, cleared with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Services.h"

namespace platform::test {
namespace {

struct AudioManager {
    int volume = 0;
};

// Counts its lives, so that a test sees when the engine makes and frees one.
struct Derived {
    Derived() { ++made; }
    ~Derived() { ++freed; }
    static inline int made = 0;
    static inline int freed = 0;
};

class Director final : public Component {};

// Reads the engine's derived data as its object is freed, as a level's arena reads its
// navigation while the level goes.
class LastReader final : public Component {
public:
    explicit LastReader(bool& sawIt) : sawIt_(sawIt) {}
    ~LastReader() override { sawIt_ = GetEngine().GetServices().Find<Derived>() != nullptr; }

private:
    bool& sawIt_;
};

TEST_F(EngineTest, WhatIsProvidedIsFoundUntilWithdrawnAndATypeNeverPutIsNone) {
    Services& services = engine.GetServices();
    AudioManager audio;
    EXPECT_EQ(services.Find<AudioManager>(), nullptr);
    services.Provide(&audio);
    EXPECT_EQ(services.Find<AudioManager>(), &audio);
    EXPECT_EQ(&services.Get<AudioManager>(), &audio);
    EXPECT_EQ(services.Find<Director>(), nullptr) << "another type's entry is its own";
    services.Provide<AudioManager>(nullptr);
    EXPECT_EQ(services.Find<AudioManager>(), nullptr);
    EXPECT_THROW((void)services.Get<AudioManager>(), std::logic_error);
}

// A registered instance reads as none from the moment its object is destroyed, in the frame, and
// a new instance may take the entry.
TEST_F(EngineTest, ARegisteredInstanceReadsAsNoneOnceItsObjectIsDestroyed) {
    Director* first = nullptr;
    Director* second = nullptr;
    StartIn("Level", [&](Engine&, Scene& s) {
        first = &Root(s, "First").AddComponent<Director>();
        second = &Root(s, "Second").AddComponent<Director>();
    });
    Services& services = engine.GetServices();
    services.Register(first);
    EXPECT_EQ(services.Find<Director>(), first);
    engine.Destroy(first->Node());
    EXPECT_EQ(services.Find<Director>(), nullptr) << "at once, before the frame frees it";
    Frames(1);
    EXPECT_EQ(services.Find<Director>(), nullptr);
    services.Register(second);
    EXPECT_EQ(services.Find<Director>(), second);
    services.Register<Director>(nullptr);
    EXPECT_EQ(services.Find<Director>(), nullptr);
}

TEST(ServicesTest, TheEngineMakesItsOwnOnceKeepsItAndFreesItAfterItsScenes) {
    Derived::made = Derived::freed = 0;
    bool readAsTheSceneWent = false;
    {
        TestWorld world;
        world.StartIn("Level", [&](Engine&, Scene& s) {
            world.Root(s, "Reader").AddComponent<LastReader>(readAsTheSceneWent);
        });
        Services& services = world.engine.GetServices();
        Derived& made = services.FindOrMake<Derived>();
        EXPECT_EQ(&services.FindOrMake<Derived>(), &made);
        EXPECT_EQ(services.Find<Derived>(), &made);
        world.Frames(2);
        EXPECT_EQ(Derived::made, 1);
        EXPECT_EQ(Derived::freed, 0);
    }
    EXPECT_EQ(Derived::freed, 1) << "cleared with its engine";
    EXPECT_TRUE(readAsTheSceneWent) << "the scenes went first";
}

// Two games in one process (the simulator's runs, two engines on two threads) share no entry:
// each registers, provides and makes its own.
TEST(ServicesTest, EachEngineHasItsOwnEntriesAndAProvidedOneWinsOverMaking) {
    Derived::made = Derived::freed = 0;
    TestWorld a;
    TestWorld b;
    Derived provided;
    a.engine.GetServices().Provide(&provided);
    EXPECT_EQ(&a.engine.GetServices().FindOrMake<Derived>(), &provided);
    EXPECT_EQ(b.engine.GetServices().Find<Derived>(), nullptr);
    Derived& own = b.engine.GetServices().FindOrMake<Derived>();
    EXPECT_NE(&own, &provided);
    EXPECT_EQ(Derived::made, 2) << "the provided one and b's own";
    AudioManager audio;
    a.engine.GetServices().Provide(&audio);
    EXPECT_EQ(b.engine.GetServices().Find<AudioManager>(), nullptr);
}

}  // namespace
}  // namespace platform::test
