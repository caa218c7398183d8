/*
 * Checks the two singleton rules, one whose instance outlives its scene and one whose instance
 * dies with it, by building scenes that hold first and second instances. The recording base writes
 * registration, start and update into the fixture's journal, so a missing line shows that a step
 * was not taken. Instances are looked up per engine, and registration happens while a scene is
 * being created, before any frame runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Singleton.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;

// Journals its calls like a Probe; the creation step is the singleton rule's own.
template <class Base>
class Recorded : public Base {
public:
    // The journal is held by reference and must outlive the component; the fixture's own journal
    // does.
    Recorded(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    int updates = 0;

protected:
    // Reached only by the instance that gets registered, so a duplicate leaves no such line in the
    // journal.
    void OnInstanceCreate() override { journal_.push_back(label_ + ".registered"); }
    void OnStart() override { journal_.push_back(label_ + ".start"); }
    void OnUpdate(float) override {
        ++updates;
        journal_.push_back(label_ + ".update");
    }

private:
    std::vector<std::string>& journal_;
    std::string label_;
};

class Economy final : public Recorded<PersistentSingleton<Economy>> {
public:
    using Recorded::Recorded;
};

class Inventory final : public Recorded<SceneSingleton<Inventory>> {
public:
    using Recorded::Recorded;
};

class SingletonTest : public EngineTest {
protected:
    // Makes the switch happen at once without running a frame, so no start or update lines come
    // from the switch itself.
    void Switch(const std::string& name) {
        engine.Loader().LoadScene(name);
        engine.EndInput();
    }
};

// The first instance takes its whole object, sibling component included, out of the scene. The
// later one removes its whole object too, so its sibling must not even be created.
TEST_F(SingletonTest, PersistentFirstRegistersAndSurvivesWhileALaterDuplicateDestroysItsOwnObject) {
    Ref<SceneNode> duplicateObject;
    scenes.Add("Splash", [&](Engine&, Scene& s) {
        SceneNode& node = Root(s, "GameEconomy");
        node.AddComponent<Economy>(journal, "first");
        AddProbe(node, "firstSibling");
    });
    scenes.Add("Menu", [&](Engine&, Scene& s) {
        SceneNode& node = Root(s, "GameEconomy");
        node.AddComponent<Economy>(journal, "duplicate");
        AddProbe(node, "duplicateSibling");  // after the singleton on the same object
        duplicateObject = &node;
        AddProbe(Root(s, "Menu"), "menu");
    });
    engine.LoadFirstScene();
    Economy* first = Economy::instance(engine);
    ASSERT_NE(first, nullptr);
    // A Ref turns null if its object dies, so the later comparisons also show that the first
    // instance is still the living one.
    const Ref<Economy> firstRef = first;
    ASSERT_EQ(engine.PersistentRoots().size(), 1u);
    EXPECT_EQ(engine.PersistentRoots().front().get(), &first->Node());
    Frames(1);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("first.registered", "firstSibling.create", "first.start", "firstSibling.start", "first.update",
                            "firstSibling.update"));

    Switch("Menu");
    EXPECT_TRUE(duplicateObject.IsNull()) << "destroyed in its creation step";
    Frames(2);
    EXPECT_EQ(Economy::instance(engine), firstRef.Get());
    // No line from the duplicate or its sibling appears, although both were added to the menu. The
    // surviving objects update before the menu's in both frames.
    EXPECT_THAT(TakeJournal(), ElementsAre("menu.create", "menu.start", "first.update", "firstSibling.update",
                                           "menu.update", "first.update", "firstSibling.update", "menu.update"));
    EXPECT_EQ(engine.Find("GameEconomy"), &firstRef->Node());

    Switch("Splash");  // a duplicate in the same scene as the first's old one
    Frames(1);
    EXPECT_EQ(Economy::instance(engine), firstRef.Get());
    EXPECT_EQ(engine.PersistentRoots().size(), 1u);
}

// Each build appends a Ref and takes its label from the count before the append, so built[0] is
// "inventory0", built[1] is "inventory1" and so on.
TEST_F(SingletonTest, SceneSingletonDiesWithItsSceneAndTheNextLoadRegistersTheNewOne) {
    std::vector<Ref<Inventory>> built;
    scenes.Add("Menu", [&](Engine&, Scene& s) {
        built.push_back(&Root(s, "GameInventory").AddComponent<Inventory>(journal, "inventory" + std::to_string(built.size())));
    });
    scenes.Add("Level", [&](Engine&, Scene&) {});
    engine.LoadFirstScene();
    ASSERT_NE(Inventory::instance(engine), nullptr);
    EXPECT_EQ(Inventory::instance(engine), built[0].Get());

    Switch("Level");
    EXPECT_EQ(Inventory::instance(engine), nullptr) << "died with the menu";

    Switch("Menu");
    EXPECT_EQ(Inventory::instance(engine), built[1].Get());
    // If the old instance were still registered when the new one is created, the new one would be
    // passed over and the lookup would not give built[2].
    Switch("Menu");  // straight from one menu to the next: the old one is dead before the new is created
    EXPECT_EQ(Inventory::instance(engine), built[2].Get());
    // No frame is run in this test, so registrations are the only lines, one for each menu built.
    EXPECT_THAT(TakeJournal(), ElementsAre("inventory0.registered", "inventory1.registered", "inventory2.registered"));
}

// Unlike the persistent kind, a second scene instance is left alone: it starts and updates like
// any component, and only its registration line is missing. The object created first keeps the
// place.
TEST_F(SingletonTest, SecondLiveSceneSingletonIsNeitherRegisteredNorDestroyed) {
    Inventory* first = nullptr;
    Inventory* second = nullptr;
    StartIn("Menu", [&](Engine&, Scene& s) {
        first = &Root(s, "A").AddComponent<Inventory>(journal, "first");
        second = &Root(s, "B").AddComponent<Inventory>(journal, "second");
    });
    Frames(2);
    EXPECT_EQ(Inventory::instance(engine), first);
    EXPECT_NE(engine.Find("B"), nullptr);
    EXPECT_EQ(second->updates, 2);
    EXPECT_THAT(TakeJournal(), ElementsAre("first.registered", "first.start", "second.start", "first.update",
                                           "second.update", "first.update", "second.update"));
}

}  // namespace
}  // namespace platform::test
