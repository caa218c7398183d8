/*
 * Checks coroutines that belong to a component: when they resume, and what ends them. A routine
 * runs to its first wait inside StartRoutine, and later waits are resumed by the engine's frames,
 * counted in scaled seconds or in frames. The helper routines record the frame number at each
 * step, so timing is compared as exact numbers. Destroying the owner's object also destroys the
 * coroutine frame, which runs the destructors of its locals.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/TimedRoutine.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;

// Frame numbers at which a routine's steps ran.
using Steps = std::vector<std::uint64_t>;

// Engine and steps are references kept in the coroutine frame, so both must outlive the routine;
// the seconds are copied into it.
TimedRoutine WaitThenMark(Engine& e, Steps& steps, float seconds) {
    steps.push_back(e.FrameCount());
    co_await WaitSeconds{seconds};
    steps.push_back(e.FrameCount());
}

// Has no end of its own: it stops only when its coroutine frame is destroyed, which the tests
// about a dying owner rely on.
TimedRoutine MarkEveryFrame(Engine& e, Steps& steps) {
    for (;;) {
        steps.push_back(e.FrameCount());
        co_await NextFrame{};
    }
}

// Ends (its frame is destroyed) when the scope guard runs.
struct EndMark {
    std::vector<std::string>& journal;
    ~EndMark() { journal.push_back("routine.ended"); }
};

// The loop is never left, so the mark's destructor can run only when the suspended coroutine frame
// is destroyed from outside.
TimedRoutine WaitForever(std::vector<std::string>& journal) {
    EndMark mark{journal};
    for (;;) co_await WaitSeconds{1.0f};
}

class TimedRoutineTest : public EngineTest {
protected:
    Probe& OwnerIn(Scene& s) { return AddProbe(Root(s, "Owner"), "owner"); }
};

TEST_F(TimedRoutineTest, RunsToItsFirstWaitInsideStartRoutine) {
    Probe* owner = nullptr;
    StartIn("Level", [&](Engine&, Scene& s) { owner = &OwnerIn(s); });
    Steps steps;
    owner->StartRoutine(WaitThenMark(engine, steps, 1.0f));
    EXPECT_THAT(steps, ElementsAre(0u)) << "the first step ran before any frame";

    bool finished = false;
    // The flag is a parameter and not a capture, because captures live in the lambda object, which
    // is gone after this statement, while parameters are kept in the coroutine frame.
    owner->StartRoutine([](bool& done) -> TimedRoutine {
        done = true;
        co_return;
    }(finished));
    EXPECT_TRUE(finished) << "a routine without a wait runs to its end at once";
}

// Frames to wait are seconds divided by time scale, times 60: 2 s at scale 0.5 are 4 real seconds,
// or 240 frames, and 1 s at scale 2 is 30. Zero or negative waits still take one frame, even at
// scale 0. Values such as 0.1 and 1.1 have no exact float form, so summed steps could easily land
// a frame off.
TEST(TimedRoutine, SecondsWaitResumesOnTheFrameItsScaledTimeIsReachedNotOneEarlierOrLater) {
    struct Case {
        float seconds;
        float timeScale;
        bool startedInAFrame;  // from a start step, else between frames (a click)
        int framesToResume;
    };
    const Case cases[] = {
        {2.0f, 1.0f, true, 120},   {2.0f, 1.0f, false, 120}, {0.5f, 1.0f, true, 30},
        {0.1f, 1.0f, true, 6},     {1.1f, 1.0f, true, 66},   {3.0f, 1.0f, false, 180},
        {2.0f, 0.5f, true, 240},   {1.0f, 2.0f, true, 30},   {0.0f, 1.0f, true, 1},
        {0.0f, 0.0f, true, 1},     {0.0f, 1.0f, false, 1},   {-1.0f, 1.0f, true, 1},
        {1.0f / 60.0f, 1.0f, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at scale " << c.timeScale
                                        << (c.startedInAFrame ? " from a frame" : " between frames"));
        TestWorld w;
        Steps steps;
        w.StartIn("Level", [&](Engine& e, Scene& s) {
            Probe& owner = w.AddProbe(w.Root(s, "Owner"), "owner");
            if (c.startedInAFrame) owner.onStart = [&](Probe& self) { self.StartRoutine(WaitThenMark(e, steps, c.seconds)); };
        });
        w.engine.Clock().SetTimeScale(c.timeScale);
        if (!c.startedInAFrame) {
            // One frame first, so that both ways of starting begin at frame count 1 and the same
            // sum below holds for both.
            w.Frames(1);
            w.engine.Find("Owner")->GetComponent<Probe>()->StartRoutine(WaitThenMark(w.engine, steps, c.seconds));
        } else {
            w.Frames(1);
        }
        ASSERT_EQ(steps.size(), 1u);
        const std::uint64_t started = w.engine.FrameCount();
        // For a wait of one frame this runs no frames, and the check below then only confirms that
        // the routine did not resume at once.
        w.Frames(c.framesToResume - 1);
        EXPECT_EQ(steps.size(), 1u) << "one frame early";
        w.Frames(1);
        EXPECT_EQ(steps.size(), 2u) << "not resumed on time";
        // EXPECT does not stop the test, so the size is checked again before the second entry is
        // read.
        if (steps.size() == 2) {
            EXPECT_EQ(steps[1], started + static_cast<std::uint64_t>(c.framesToResume));
        }
    }
}

// The seconds wait starts in frame 1, and frames 2 to 31 use up 0.5 s of it. The 300 frames at
// scale 0 add nothing, so the last 30 frames bring it to its end in frame 361.
TEST_F(TimedRoutineTest, NextFrameResumesEveryFrameAlsoAtTimeScaleZeroWhileSecondsStandStill) {
    Steps perFrame;
    Steps seconds;
    StartIn("Level", [&](Engine& e, Scene& s) {
        OwnerIn(s).onStart = [&](Probe& self) {
            self.StartRoutine(MarkEveryFrame(e, perFrame));
            self.StartRoutine(WaitThenMark(e, seconds, 1.0f));
        };
    });
    Frames(31);  // half a second waited
    engine.Clock().SetTimeScale(0.0f);
    Frames(300);
    EXPECT_EQ(seconds.size(), 1u);
    ASSERT_EQ(perFrame.size(), 331u);
    // The numbers 1 to 331 without a gap or a repeat: one step in each frame, paused or not.
    for (std::size_t i = 0; i < perFrame.size(); ++i) EXPECT_EQ(perFrame[i], i + 1);

    engine.Clock().SetTimeScale(1.0f);
    Frames(29);
    EXPECT_EQ(seconds.size(), 1u);
    Frames(1);
    EXPECT_THAT(seconds, ElementsAre(1u, 361u));
}

// The ways an owner can go. They differ in when the memory is reclaimed and in whether the routine
// still gets its step in frame 3.
enum class OwnerEnds { DestroyedBetweenFrames, DestroyedByAClick, DestroyedInAFrame, ParentDestroyed, SceneSwitched };

TEST(TimedRoutine, EndsWithItsOwnersObjectAndItsFrameGoesBeforeTheOwnersMemory) {
    struct Case {
        OwnerEnds how;
        Steps stepsRun;  // of a routine stepping every frame, the owner going after frame 2
    };
    const Case cases[] = {
        {OwnerEnds::DestroyedBetweenFrames, {1, 2}},
        {OwnerEnds::DestroyedByAClick, {1, 2}},  // the input's end reclaims the memory at once
        {OwnerEnds::DestroyedInAFrame, {1, 2}},  // by an earlier every-frame step of frame 3
        {OwnerEnds::ParentDestroyed, {1, 2}},
        {OwnerEnds::SceneSwitched, {1, 2, 3}},  // asked for in frame 3, done at its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        TestWorld w;
        Steps steps;
        SceneNode* parent = nullptr;
        w.StartIn("Level", [&](Engine& e, Scene& s) {
            // Acts in frame 3 only, and only for the two cases that end the owner from inside a
            // frame; the others are handled below, between frames.
            w.AddProbe(w.Root(s, "Killer"), "killer").onUpdate = [&](Probe&, float) {
                if (e.FrameCount() != 3) return;
                if (c.how == OwnerEnds::DestroyedInAFrame) e.Destroy(*parent->FindChild("Owner"));
                if (c.how == OwnerEnds::SceneSwitched) e.Loader().LoadScene("Next");
            };
            parent = &w.Root(s, "Parent");
            SceneNode& owner = parent->AddChild("Owner");
            // Sits on the owner's object, so its line marks the moment when the owner's memory
            // goes.
            owner.AddComponent<Sentinel>([&] { w.journal.push_back("owner.freed"); });
            w.AddProbe(owner, "owner").onStart = [&](Probe& self) {
                self.StartRoutine(MarkEveryFrame(e, steps));
                // A second routine on the same owner, whose guard reports when its coroutine frame
                // is destroyed.
                self.StartRoutine(WaitForever(w.journal));
            };
        });
        w.scenes.Add("Next", [](Engine&, Scene&) {});
        w.Frames(2);
        if (c.how == OwnerEnds::DestroyedBetweenFrames || c.how == OwnerEnds::DestroyedByAClick) {
            w.engine.Destroy(*parent->FindChild("Owner"));
        }
        if (c.how == OwnerEnds::DestroyedByAClick) w.engine.EndInput();
        if (c.how == OwnerEnds::ParentDestroyed) w.engine.Destroy(*parent);
        // Runs on past the owner's end, so a routine that was still scheduled would show up as
        // extra steps.
        w.Frames(3);
        EXPECT_EQ(steps, c.stepsRun);
        Lines ends;
        for (const std::string& line : w.journal) {
            if (line == "routine.ended" || line == "owner.freed") ends.push_back(line);
        }
        // Each happens exactly once and in this order. A routine's locals may refer to its owner,
        // so their destructors must run while the owner's memory is still there.
        EXPECT_THAT(ends, ElementsAre("routine.ended", "owner.freed"));
    }
}

TimedRoutine Inner(Engine& e, std::vector<std::string>& journal, int id) {
    journal.push_back("inner" + std::to_string(id) + "@" + std::to_string(e.FrameCount()));
    co_await NextFrame{};
    journal.push_back("inner" + std::to_string(id) + "@" + std::to_string(e.FrameCount()));
}

// Runs its second half from inside the scheduler, where each StartRoutine call adds to what is
// being worked through.
TimedRoutine Outer(Component& self, std::vector<std::string>& journal, int inners) {
    Engine& e = self.GetEngine();
    journal.push_back("outer@" + std::to_string(e.FrameCount()));
    co_await NextFrame{};
    // Many at once, so that the scheduler's lists must grow while this routine is running.
    for (int i = 0; i < inners; ++i) self.StartRoutine(Inner(e, journal, i));
    journal.push_back("outer@" + std::to_string(e.FrameCount()));
}

// Frame 1 gives one line, frame 2 gives 100 inner lines and then the outer one, and frame 3 gives
// the 100 resumed inner lines: 202 in all. Inner routines begun in frame 2 must not be resumed in
// that same frame.
TEST_F(TimedRoutineTest, StartingRoutinesFromInsideARoutineIsSafe) {
    StartIn("Level", [&](Engine&, Scene& s) {
        OwnerIn(s).onStart = [&](Probe& self) { self.StartRoutine(Outer(self, journal, 100)); };
    });
    Frames(3);
    Lines lines = TakeJournal();
    // The owner probe journals its own steps too; without removing them the fixed indexes below
    // would be wrong.
    std::erase_if(lines, [](const std::string& line) { return line.starts_with("owner."); });
    ASSERT_EQ(lines.size(), 2u + 2u * 100u);
    EXPECT_EQ(lines[0], "outer@1");
    EXPECT_EQ(lines[1], "inner0@2") << "an inner routine runs to its first wait at once";
    EXPECT_EQ(lines[100], "inner99@2");
    EXPECT_EQ(lines[101], "outer@2");
    EXPECT_EQ(lines[102], "inner0@3");
    EXPECT_EQ(lines.back(), "inner99@3");
}

}  // namespace
}  // namespace platform::test
