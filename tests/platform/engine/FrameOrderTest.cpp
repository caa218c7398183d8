/*
 * Pins down when components get their creation, start and update calls, and what time step and key
 * state they see. Probes write each call to a shared journal, and TakeJournal empties it, so an
 * expectation covers just the calls since the previous one. Within a frame, pending start steps
 * run for the whole tree before the first update.
 */
#include <gtest/gtest.h>

#include <limits>

#include "EngineFixture.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;

class FrameOrderTest : public EngineTest {};

TEST_F(FrameOrderTest, CreationAtLoadStartOnceThenUpdatesPersistentFirstInTreeOrder) {
    StartIn("Level", [this](Engine& e, Scene& s) {
        SceneNode& r1 = Root(s, "R1");
        AddProbe(r1, "r1");
        AddProbe(r1.AddChild("C"), "c");
        AddProbe(Root(s, "R2"), "r2");
        // Last in the scene's tree, but persistent objects come first every frame.
        AddProbe(Root(s, "P"), "p").onCreate = [&e](Probe& p) { e.MakePersistent(p.Node()); };
    });
    // "p" is still created last: it becomes persistent in its own creation step, so the new order
    // shows from the first frame on.
    EXPECT_THAT(TakeJournal(), ElementsAre("r1.create", "c.create", "r2.create", "p.create"));

    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("p.start", "r1.start", "c.start", "r2.start", "p.update", "r1.update",
                                           "c.update", "r2.update"));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("p.update", "r1.update", "c.update", "r2.update"));
}

TEST_F(FrameOrderTest, StartWaitsUntilTheObjectIsActiveInTheHierarchyAndRunsOnce) {
    SceneNode* hidden = nullptr;
    SceneNode* parent = nullptr;
    StartIn("Level", [&](Engine&, Scene& s) {
        AddProbe(Root(s, "Shown"), "shown");
        hidden = &Root(s, "Hidden");
        // Being inactive holds back start and update but not creation, which is why all three
        // probes appear in the first expectation.
        hidden->SetActive(false);
        AddProbe(*hidden, "hidden");
        parent = &Root(s, "Parent");
        parent->SetActive(false);
        AddProbe(parent->AddChild("Child"), "child");  // active itself, under an inactive parent
    });
    EXPECT_THAT(TakeJournal(), ElementsAre("shown.create", "hidden.create", "child.create"));

    Frames(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("shown.start", "shown.update", "shown.update"));

    hidden->SetActive(true);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("hidden.start", "shown.update", "hidden.update"));

    hidden->SetActive(false);
    // The child's own flag was not touched. Its start had been waiting for the parent alone.
    parent->SetActive(true);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("child.start", "shown.update", "child.update"));

    hidden->SetActive(true);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("shown.update", "hidden.update", "child.update")) << "no second start";
}

TEST_F(FrameOrderTest, ObjectActivatedDuringAFrameStartsInTheNextOne) {
    SceneNode* late = nullptr;
    StartIn("Level", [&](Engine&, Scene& s) {
        // "Switch" comes before "Late" in the tree, so the object is already active when the
        // update pass would reach it. It still gets no update in this frame, because its start
        // step has not run.
        AddProbe(Root(s, "Switch"), "switch").onUpdate = [&](Probe&, float) { late->SetActive(true); };
        late = &Root(s, "Late");
        late->SetActive(false);
        AddProbe(*late, "late");
    });
    // Discards the creation entries so that the expectations below begin with the first frame.
    TakeJournal();
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("switch.start", "switch.update"));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("late.start", "switch.update", "late.update"));
}

// The expected delta is the real step times the scale: 1/30 s at scale 2 gives 1/15 s. At scale 0
// the update still comes, with a delta of 0.
struct DeltaCase {
    float timeScale;
    double realStep;
    float expectedDelta;
};

TEST_F(FrameOrderTest, EveryFrameStepGetsTheScaledFrameTimeAndFramesGoOnAtScaleZero) {
    const DeltaCase cases[] = {
        {1.0f, 1.0 / 60.0, 1.0f / 60.0f},
        {0.5f, 1.0 / 60.0, 1.0f / 120.0f},
        {2.0f, 1.0 / 30.0, 1.0f / 15.0f},
        {0.0f, 1.0 / 60.0, 0.0f},
    };
    Probe* probe = nullptr;
    StartIn("Level", [&](Engine&, Scene& s) { probe = &AddProbe(Root(s, "A"), "a"); });
    for (const DeltaCase& c : cases) {
        SCOPED_TRACE(c.timeScale);
        engine.Clock().SetTimeScale(c.timeScale);
        const int before = probe->updates;
        engine.Frame(c.realStep);
        EXPECT_EQ(probe->updates, before + 1);
        EXPECT_FLOAT_EQ(probe->lastDelta, c.expectedDelta);
        EXPECT_FLOAT_EQ(engine.Clock().DeltaTime(), c.expectedDelta);
        EXPECT_FLOAT_EQ(engine.Clock().UnscaledDeltaTime(), static_cast<float>(c.realStep));
    }
}

// Negative and non-finite scales are ignored. Zero is not among them, as it is a valid way to
// pause.
TEST_F(FrameOrderTest, RefusedTimeScalesKeepThePreviousOne) {
    engine.Clock().SetTimeScale(0.5f);
    for (const float refused : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        engine.Clock().SetTimeScale(refused);
        EXPECT_EQ(engine.Clock().TimeScale(), 0.5f);
    }
}

TEST_F(FrameOrderTest, ComponentWhoseObjectIsDestroyedInItsCreationStepGetsNoFurtherCall) {
    StartIn("Level", [this](Engine& e, Scene& s) {
        SceneNode& doomed = Root(s, "Doomed");
        // "quitter.create" is still journaled because the probe writes its entry before it runs
        // the hook that destroys the object.
        AddProbe(doomed, "quitter").onCreate = [&e](Probe& p) { e.Destroy(p.Node()); };
        AddProbe(doomed, "sibling");                  // same object: never created
        AddProbe(doomed.AddChild("Child"), "child");  // goes with it
        AddProbe(Root(s, "Other"), "other");
    });
    EXPECT_THAT(TakeJournal(), ElementsAre("quitter.create", "other.create"));
    Frames(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("other.start", "other.update", "other.update"));
    EXPECT_EQ(engine.Find("Doomed"), nullptr);
}

// The press falls between frames 1 and 2, so frame 2 alone sees it. Frame 3 reads false without
// any release call.
TEST_F(FrameOrderTest, BackKeyPressedBetweenFramesIsDownDuringTheNextFrameOnly) {
    std::vector<bool> seen;
    StartIn("Level", [&](Engine& e, Scene& s) {
        AddProbe(Root(s, "A"), "a").onUpdate = [&](Probe&, float) { seen.push_back(e.GetInput().GetKeyDown(Key::Escape)); };
    });
    Frames(1);
    engine.GetInput().PressKey(Key::Escape);
    Frames(2);
    EXPECT_THAT(seen, ElementsAre(false, true, false));
}

}  // namespace
}  // namespace platform::test
