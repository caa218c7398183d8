/*
 * Checks what is left of an object after Destroy, and what the engine does when one of its
 * callbacks throws. Destruction has two stages: the object leaves the tree at once, so searches
 * and Refs stop finding it, while its memory lasts until the frame ends or EndInput is called. The
 * tests build a scene through StartIn, destroy nodes from hooks or between frames, and then read
 * the probe journal, a Sentinel's flag or the Refs. The failure test at the end runs one fresh
 * world per kind of callback and reads the engine's log.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "EngineFixture.h"
#include "platform/engine/TimedRoutine.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class DestructionTest : public EngineTest {};

// A handler that clears and refills a list within one call relies on this: old entries must not be
// counted or found by name beside the new ones.
TEST_F(DestructionTest, DestroyDetachesAtOnceSoAListRebuiltInTheSameCallHasOnlyItsNewEntries) {
    SceneNode* list = nullptr;
    StartIn("Menu", [&](Engine&, Scene& s) {
        list = &Root(s, "List");
        for (const char* name : {"0", "1", "2"}) list->AddChild(name);
    });
    SceneNode* oldFirst = list->FindChild("0");

    // One handler: clear the list, then fill it with two entries named like the old ones.
    while (list->ChildCount() > 0) engine.Destroy(list->Child(0));
    // Reaching this line already shows that Destroy shortens the child list at once. The loop
    // removes Child(0) until none is left, so with a delayed detach it would not end.
    EXPECT_EQ(list->ChildCount(), 0u);
    EXPECT_EQ(list->FindChild("2"), nullptr);
    EXPECT_EQ(engine.Find("2"), nullptr);
    EXPECT_EQ(engine.FindByPath("/List/2"), nullptr);
    list->AddChild("0");
    list->AddChild("1");

    ASSERT_EQ(list->ChildCount(), 2u);
    // `oldFirst` is compared but not dereferenced. No frame has ended since the Destroy calls, so
    // the old node still occupies its memory and the new "0" cannot have received the same
    // address.
    EXPECT_NE(list->FindChild("0"), oldFirst);
    EXPECT_EQ(&list->Child(0), list->FindChild("0"));
    EXPECT_EQ(list->Child(1).Name(), "1");
    EXPECT_EQ(list->FindChild("2"), nullptr);
    EXPECT_EQ(engine.Find("0"), list->FindChild("0"));
}

// The moment of the kill relative to the victim's own calls. The two "earlier step" values mean a
// hook of another component that runs before the victim's step in the same frame.
enum class KillWhen { ByAnEarlierStartStep, ByAnEarlierUpdateStep, BetweenFrames };
enum class KillWhat { TheObject, ItsParent };

TEST(Destruction, ComponentsOfADestroyedObjectGetNoFurtherCall) {
    struct Case {
        const char* name;
        KillWhen when;
        KillWhat what;
        Lines victimCallsBeforeTheKill;
    };
    // A kill in the start step leaves just the creation call, since the victim's own start was
    // still to come in that frame. The other kills fall in frame 2, so the victim keeps the start
    // and single update of frame 1. Destroying the parent must give the same result as destroying
    // the object.
    const Case cases[] = {
        {"in start step, object", KillWhen::ByAnEarlierStartStep, KillWhat::TheObject, {"victim.create"}},
        {"in start step, parent", KillWhen::ByAnEarlierStartStep, KillWhat::ItsParent, {"victim.create"}},
        {"in update step, object", KillWhen::ByAnEarlierUpdateStep, KillWhat::TheObject,
         {"victim.create", "victim.start", "victim.update"}},
        {"in update step, parent", KillWhen::ByAnEarlierUpdateStep, KillWhat::ItsParent,
         {"victim.create", "victim.start", "victim.update"}},
        {"between frames, object", KillWhen::BetweenFrames, KillWhat::TheObject,
         {"victim.create", "victim.start", "victim.update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        // `target` and `frame` live outside the builder because the killer's hooks use them by
        // reference long after the builder has returned.
        SceneNode* target = nullptr;
        int frame = 0;
        w.StartIn("Level", [&](Engine& e, Scene& s) {
            // The killer's root is added before the victim's parent, and steps run in tree order,
            // so its hook acts before the victim's turn. Swapping the two would let the victim
            // have one more call.
            Probe& killer = w.AddProbe(w.Root(s, "Killer"), "killer");
            SceneNode& parent = w.Root(s, "Parent");
            SceneNode& victim = parent.AddChild("Victim");
            w.AddProbe(victim, "victim");
            target = c.what == KillWhat::TheObject ? &victim : &parent;
            if (c.when == KillWhen::ByAnEarlierStartStep) {
                killer.onStart = [&](Probe&) { e.Destroy(*target); };
            } else if (c.when == KillWhen::ByAnEarlierUpdateStep) {
                killer.onUpdate = [&](Probe&, float) {
                    if (frame == 2) e.Destroy(*target);
                };
            }
        });
        // The loop goes on to frame 4 so that a call arriving late, a frame or two after the kill,
        // would also show up.
        for (frame = 1; frame <= 4; ++frame) {
            if (frame == 2 && c.when == KillWhen::BetweenFrames) w.engine.Destroy(*target);
            w.engine.Frame();
        }
        // The killer writes to the same journal, so its lines are filtered out by prefix.
        Lines victimCalls;
        for (const std::string& line : w.journal) {
            if (line.starts_with("victim.")) victimCalls.push_back(line);
        }
        EXPECT_EQ(victimCalls, c.victimCallsBeforeTheKill);
        EXPECT_EQ(w.engine.Find("Victim"), nullptr);
    }
}

// Destroying the root must null the Refs to its child and to the child's component as well,
// including one held as the base type Component.
TEST_F(DestructionTest, RefsReadNullAtOnceAndThrowWhenReachedThrough) {
    Ref<SceneNode> node;
    Ref<SceneNode> child;
    Ref<Probe> probe;
    StartIn("Level", [&](Engine&, Scene& s) {
        node = &Root(s, "Target");
        child = &node->AddChild("Child");
        probe = &AddProbe(*child, "probe");
    });
    const Ref<Component> asComponent = probe;
    ASSERT_TRUE(node);
    ASSERT_EQ(asComponent.Get(), probe.Get());

    engine.Destroy(*node);
    for (const bool isNull : {node.IsNull(), child.IsNull(), probe.IsNull(), asComponent.IsNull()}) EXPECT_TRUE(isNull);
    EXPECT_TRUE(node == nullptr);
    EXPECT_EQ(probe.Get(), nullptr);
    // Get and IsNull answer for a dead reference without throwing, whereas `->` and `*` throw, so
    // a forgotten check ends in an exception instead of a read of freed memory.
    EXPECT_THROW((void)node->Name(), DeadReferenceError);
    EXPECT_THROW((void)(*probe).Label(), DeadReferenceError);
    Frames(1);
    EXPECT_TRUE(child.IsNull()) << "still null once the memory is gone";
    EXPECT_THROW((void)child->ChildCount(), DeadReferenceError);

    // A Ref that was not assigned behaves like one whose object has died.
    const Ref<SceneNode> neverSet;
    EXPECT_THROW((void)neverSet->Name(), DeadReferenceError);
}

TEST_F(DestructionTest, MemoryIsReclaimedAtTheEndOfTheFrameNotBefore) {
    bool freed = false;
    // Starts as true so that the test fails if the reader's hook does not run at all.
    bool freedWhenReaderRan = true;
    SceneNode* victim = nullptr;
    std::string nameReadAfterDestroy;
    StartIn("Level", [&](Engine& e, Scene& s) {
        victim = &Root(s, "Victim");
        victim->AddComponent<Sentinel>([&] { freed = true; });
        AddProbe(Root(s, "Killer"), "killer").onUpdate = [&](Probe&, float) { e.Destroy(*victim); };
        // A later component still holding this frame's raw pointer may read it safely.
        AddProbe(Root(s, "Reader"), "reader").onUpdate = [&](Probe&, float) {
            freedWhenReaderRan = freed;
            nameReadAfterDestroy = victim->Name();
        };
    });
    // Exactly one frame: both hooks keep the raw `victim` pointer, which dangles once this frame
    // has ended. A second frame would pass it to Destroy again.
    Frames(1);
    EXPECT_FALSE(freedWhenReaderRan);
    EXPECT_EQ(nameReadAfterDestroy, "Victim");
    EXPECT_TRUE(freed);
}

// Without a running frame there is no frame end to reclaim the memory, so EndInput has to do it.
TEST_F(DestructionTest, ObjectDestroyedBetweenFramesIsReclaimedWhenTheInputEnds) {
    bool freed = false;
    SceneNode* victim = nullptr;
    StartIn("Level", [&](Engine&, Scene& s) {
        victim = &Root(s, "Victim");
        victim->AddComponent<Sentinel>([&] { freed = true; });
    });
    engine.Destroy(*victim);
    EXPECT_FALSE(freed);
    engine.EndInput();
    EXPECT_TRUE(freed);
}

TEST_F(DestructionTest, DestroyingTwiceOrAChildOfADestroyedObjectIsHarmless) {
    SceneNode* parent = nullptr;
    StartIn("Level", [&](Engine&, Scene& s) {
        parent = &Root(s, "Parent");
        parent->AddChild("Child");
    });
    // The child's address is taken while the parent is still in the tree. Both raw references stay
    // usable through the three Destroy calls because no frame or input ends between them.
    SceneNode& child = parent->Child(0);
    engine.Destroy(*parent);
    engine.Destroy(*parent);
    engine.Destroy(child);
    Frames(1);
    EXPECT_TRUE(engine.ActiveScene()->Roots().empty());
}

// ------------------------------------------------------------ one failing call, one log line

TimedRoutine ThrowAfterAFrame() {
    // Suspending first moves the throw out of the starting call, so it happens when the engine
    // resumes the routine.
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TimedRoutine ThrowAtOnce() {
    throw std::runtime_error("boom");
    // Not reached, but its presence makes this function a coroutine. Without it the exception
    // would leave the plain call ThrowAtOnce() before StartRoutine received anything, and the row
    // would report a failed OnStart.
    co_return;
}

enum class Thrower { Create, Start, Update, Timer, Routine, RoutineFirstStep, MainLoopWork, DeadRef, NonStd };

TEST(FailingCalls, AnExceptionAbandonsThatOneCallLogsOneLineAndTheGameGoesOn) {
    struct Case {
        Thrower thrower;
        const char* lineHas;
    };
    // The text before the colon names the call that failed, the text after it the exception. An
    // int has no what(), so its type is reported instead. DeadRef fails through an ordinary
    // OnUpdate and is logged like any other exception there.
    const Case cases[] = {
        {Thrower::Create, "OnCreate failed: boom"},
        {Thrower::Start, "OnStart failed: boom"},
        {Thrower::Update, "OnUpdate failed: boom"},
        {Thrower::Timer, "repeating timer failed: boom"},
        {Thrower::Routine, "routine failed: boom"},
        {Thrower::RoutineFirstStep, "routine failed: boom"},
        {Thrower::MainLoopWork, "main-loop work failed: boom"},
        {Thrower::DeadRef, "OnUpdate failed: reference to a destroyed object"},
        {Thrower::NonStd, "OnUpdate failed: an exception of type int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineHas);
        TestWorld w;
        Probe* bystander = nullptr;
        Ref<SceneNode> gone;
        w.StartIn("Level", [&](Engine& e, Scene& s) {
            Probe& p = w.AddProbe(w.Root(s, "Thrower"), "thrower");
            bool thrown = false;
            // Throws on the first call and does nothing afterwards. The flag is captured by value
            // and the hooks store copies of `once`, because the local `thrown` is gone when they
            // run. If the update hook threw in all three frames, the log would hold three lines
            // instead of one.
            auto once = [thrown](const char* what) mutable {
                if (!std::exchange(thrown, true)) throw std::runtime_error(what);
            };
            switch (c.thrower) {
                // Setting the hook after AddProbe is early enough, since creation steps run after
                // the builder has filled the scene. Create and Start need no `once`: they run a
                // single time per component.
                case Thrower::Create: p.onCreate = [](Probe&) { throw std::runtime_error("boom"); }; break;
                case Thrower::Start: p.onStart = [](Probe&) { throw std::runtime_error("boom"); }; break;
                case Thrower::Update: p.onUpdate = [once](Probe&, float) mutable { once("boom"); }; break;
                case Thrower::Timer: p.onStart = [once](Probe& self) { self.InvokeRepeating([once]() mutable { once("boom"); }, 0.0f, 0.0f); }; break;
                case Thrower::Routine: p.onStart = [](Probe& self) { self.StartRoutine(ThrowAfterAFrame()); }; break;
                case Thrower::RoutineFirstStep: p.onStart = [](Probe& self) { self.StartRoutine(ThrowAtOnce()); }; break;
                case Thrower::MainLoopWork: e.MainThread().Post([] { throw std::runtime_error("boom"); }); break;
                case Thrower::DeadRef:
                    // The thrower's start step destroys "Gone", so its first update reaches
                    // through a Ref that is already null. `gone` is declared outside the builder
                    // because both hooks refer to it.
                    gone = &w.Root(s, "Gone");
                    p.onStart = [&e, &gone](Probe&) { e.Destroy(*gone); };
                    p.onUpdate = [&gone, reached = false](Probe&, float) mutable {
                        if (!std::exchange(reached, true)) (void)gone->Name();
                    };
                    break;
                case Thrower::NonStd:
                    p.onUpdate = [n = 0](Probe&, float) mutable {
                        if (n++ == 0) throw 42;
                    };
                    break;
            }
            // Added after the thrower, so its steps come later in the frame. If an exception cut a
            // frame short, its count would stay below 3.
            bystander = &w.AddProbe(w.Root(s, "Bystander"), "bystander");
        });
        w.Frames(3);
        const Lines log = w.TakeLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_THAT(log[0], HasSubstr(c.lineHas));
        EXPECT_EQ(bystander->updates, 3);
    }
}

}  // namespace
}  // namespace platform::test
