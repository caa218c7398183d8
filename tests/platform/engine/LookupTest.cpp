/*
 * Looks objects up by name, by path and by child index, and makes prefab copies, on one small tree
 * with active, inactive, same-named and persistent objects. The fixture builds that tree but runs
 * no frame, so the start steps of the two persistent probes are still due in the first frame a
 * test runs. Name lookup is checked against path lookup, which also reaches inactive objects. The
 * copy tests follow probe lines in the journal and empty it first, to drop lines left from the
 * set-up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "EngineFixture.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;

// Scene:                         Persistent:
//   Shown                          Shared
//     Deep                         OnlyPersistent
//   Hidden (inactive)
//     UnderHidden
//   Shared
//   Twin               (no children)
//   Twin
//     Only
class LookupTest : public EngineTest {
protected:
    LookupTest() {
        StartIn("Level", [this](Engine& e, Scene& s) {
            SceneNode& shown = Root(s, "Shown");
            shown.AddChild("Deep");
            SceneNode& hidden = Root(s, "Hidden");
            hidden.SetActive(false);
            hidden.AddChild("UnderHidden");
            // Kept so that a test can tell this object from the persistent one of the same name.
            sceneShared = &Root(s, "Shared");
            // The childless Twin comes first, so a path search that stops at the first matching
            // root would miss Only.
            Root(s, "Twin");
            Root(s, "Twin").AddChild("Only");
            for (const char* name : {"Shared", "OnlyPersistent"}) {
                // The objects start as scene roots and become persistent in their creation step.
                // The hook is assigned after AddProbe returns, so it relies on creation steps
                // running later than that.
                AddProbe(Root(s, name), name).onCreate = [&e](Probe& p) { e.MakePersistent(p.Node()); };
            }
        });
    }
    SceneNode* sceneShared = nullptr;
};

TEST_F(LookupTest, FindSeesActiveObjectsOnlyTheSceneBeforeThePersistentOnes) {
    struct Case {
        const char* name;
        const char* expectedPath;  // null: not found
    };
    const Case cases[] = {
        {"Shown", "/Shown"},
        {"Deep", "/Shown/Deep"},
        {"Hidden", nullptr},
        {"UnderHidden", nullptr},  // active itself, under an inactive parent
        {"Only", "/Twin/Only"},
        {"OnlyPersistent", "/OnlyPersistent"},
        {"Nobody", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode* found = engine.Find(c.name);
        if (c.expectedPath == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            // Without this check, a null from both lookups would compare equal and pass.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found, engine.FindByPath(c.expectedPath));
        }
    }
    // Compares addresses, since the name alone fits the persistent object too.
    EXPECT_EQ(engine.Find("Shared"), sceneShared);
    EXPECT_NE(engine.FindByPath("/Shared"), nullptr);
}

// Unlike the lookup by name, a path reaches UnderHidden below its inactive parent. It must begin
// with a slash and a root's name, and a missing step anywhere gives null.
TEST_F(LookupTest, FindByPathDescendsByChildNamesActiveOrNot) {
    struct Case {
        const char* path;
        bool found;
        const char* name;
    };
    const Case cases[] = {
        {"/Shown", true, "Shown"},
        {"/Shown/Deep", true, "Deep"},
        {"/Hidden/UnderHidden", true, "UnderHidden"},
        {"/Twin/Only", true, "Only"},  // the second root of that name has it
        {"/OnlyPersistent", true, "OnlyPersistent"},
        {"/Shown/Nope", false, ""},
        {"/Nope/Deep", false, ""},
        {"Shown/Deep", false, ""},  // not from a root
        {"/", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SceneNode* found = engine.FindByPath(c.path);
        EXPECT_EQ(found != nullptr, c.found);
        if (found != nullptr) {
            EXPECT_EQ(found->Name(), c.name);
        }
    }
}

TEST_F(LookupTest, ChildByIndexIsCheckedOnBothSidesOfTheEnd) {
    // Goes up from Only because the path /Twin alone also fits the childless root.
    SceneNode& twin = *engine.FindByPath("/Twin/Only")->Parent();
    ASSERT_EQ(twin.ChildCount(), 1u);
    EXPECT_EQ(twin.Child(0).Name(), "Only");
    EXPECT_EQ(twin.Child(0).IndexInParent(), 0u);
    EXPECT_THROW((void)twin.Child(1), std::out_of_range);
    // The cast gives the largest index, which would slip past a check that adds one to it and
    // wraps to zero.
    EXPECT_THROW((void)twin.Child(static_cast<std::size_t>(-1)), std::out_of_range);
    // Only has no children, so even index 0 is past the end.
    EXPECT_THROW((void)twin.Child(0).Child(0), std::out_of_range);
}

TEST_F(LookupTest, InstantiateAppendsACopyKeepingItsLocalLayoutAndCreatesItAtOnce) {
    int copies = 0;
    // Both components of a copy carry the same number, because the count goes up only in the last
    // line: label0 and entry0, then label1 and entry1. The label's probe is added first, yet the
    // entry's is created first, as creation goes from parent to child.
    const CodePrefab entry("Entry", [&](SceneNode& node) {
        node.position = {1.0f, 2.0f, 3.0f};
        node.localScale = {0.5f, 0.5f, 1.0f};
        node.hasRect = true;
        node.rect.anchor = {0.0f, 1.0f};
        node.rect.position = {40.0f, -12.0f};
        node.rect.size = {200.0f, 48.0f};
        SceneNode& label = node.AddChild("Label");
        label.AddComponent<Probe>(journal, "label" + std::to_string(copies));
        node.AddComponent<Probe>(journal, "entry" + std::to_string(copies++));
    });
    SceneNode& list = *engine.Find("Shown");
    TakeJournal();

    SceneNode& first = engine.Instantiate(entry, list);
    EXPECT_THAT(TakeJournal(), ElementsAre("entry0.create", "label0.create")) << "creation before Instantiate returns";
    SceneNode& second = engine.Instantiate(entry, list);
    // Distinct names let the path below pick out the second copy.
    second.SetName("1");
    first.SetName("0");

    // Deep keeps index 0 and the copies take 1 and 2 in the order they were made.
    ASSERT_EQ(list.ChildCount(), 3u);
    EXPECT_EQ(&list.Child(1), &first);
    EXPECT_EQ(&list.Child(2), &second);
    EXPECT_EQ(first.Parent(), &list);
    EXPECT_EQ(first.position, (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(first.localScale, (Vec3{0.5f, 0.5f, 1.0f}));
    EXPECT_TRUE(first.hasRect);
    EXPECT_EQ(first.rect, (RectLayout{{0.0f, 1.0f}, {40.0f, -12.0f}, {200.0f, 48.0f}}));
    EXPECT_EQ(engine.FindByPath("/Shown/1/Label"), &second.Child(0));
    EXPECT_NE(&first.Child(0), &second.Child(0));

    // Drops the second copy's create lines, leaving just the frame's own.
    TakeJournal();
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("Shared.start", "OnlyPersistent.start", "entry0.start", "label0.start",
                                           "entry1.start", "label1.start", "Shared.update", "OnlyPersistent.update",
                                           "entry0.update", "label0.update", "entry1.update", "label1.update"));
}

TEST_F(LookupTest, CopyMadeDuringAFrameIsCreatedAtOnceAndStartsInTheNextFrame) {
    const CodePrefab entry("Entry", [&](SceneNode& node) { node.AddComponent<Probe>(journal, "entry"); });
    SceneNode& list = *engine.Find("Shown");
    bool made = false;
    engine.Find("OnlyPersistent")->GetComponent<Probe>()->onUpdate = [&](Probe&, float) {
        // The exchange returns the old value and sets the flag, so the copy is made in the first
        // of the two frames only.
        if (!std::exchange(made, true)) engine.Instantiate(entry, list);
    };
    TakeJournal();
    Frames(2);
    // In the first frame the copy gets its create line but neither start nor update, though its
    // maker's step comes before its place in the tree. The second frame starts it ahead of the
    // updates.
    EXPECT_THAT(TakeJournal(), ElementsAre("Shared.start", "OnlyPersistent.start", "Shared.update",
                                           "OnlyPersistent.update", "entry.create", "entry.start", "Shared.update",
                                           "OnlyPersistent.update", "entry.update"));
}

TEST_F(LookupTest, CopyWhoseComponentDestroysItInItsCreationStepGetsNoFurtherCall) {
    // Destroying the object in the first component's creation step must also keep the sibling from
    // being created.
    const CodePrefab quitter("Quitter", [&](SceneNode& node) {
        node.AddComponent<Probe>(journal, "quitter").onCreate = [](Probe& p) { p.GetEngine().Destroy(p.Node()); };
        node.AddComponent<Probe>(journal, "sibling");
    });
    SceneNode& list = *engine.Find("Shown");
    TakeJournal();
    engine.Instantiate(quitter, list);
    // Only Deep is left, before a frame has run, so the copy leaves its parent's list at once.
    EXPECT_EQ(list.ChildCount(), 1u);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("quitter.create", "Shared.start", "OnlyPersistent.start",
                                           "Shared.update", "OnlyPersistent.update"));
}

}  // namespace
}  // namespace platform::test
