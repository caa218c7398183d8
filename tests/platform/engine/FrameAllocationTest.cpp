/*
 * Checks that a settled frame makes no heap allocation. The scene holds many updating components
 * plus one that runs two endless routines, a repeating timer and a profile write. After a warm-up
 * the allocation count is compared across 100 frames, and the work counters show that those frames
 * did run.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"


#include "EngineFixture.h"
#include "platform/engine/TimedRoutine.h"


namespace platform::test {
namespace {

// All instances add to one total that they hold by reference, so it must outlive the world.
class Counter final : public Component {
public:
    explicit Counter(long& total) : total_(total) {}

protected:
    void OnUpdate(float) override { ++total_; }

private:
    long& total_;
};

TimedRoutine EveryFrame(long& steps) {
    for (;;) {
        ++steps;
        co_await NextFrame{};
    }
}

TimedRoutine EveryHalfSecond(long& steps) {
    for (;;) {
        ++steps;
        co_await WaitSeconds{0.5f};
    }
}

class Scheduler final : public Component {
public:
    Scheduler(long& routineSteps, long& timerCalls) : routineSteps_(routineSteps), timerCalls_(timerCalls) {}

protected:
    void OnStart() override {
        StartRoutine(EveryFrame(routineSteps_));
        StartRoutine(EveryHalfSecond(routineSteps_));
        InvokeRepeating([this] { ++timerCalls_; }, 0.0f, 0.25f);
    }
    void OnUpdate(float) override {
        // A profile write of a key that exists already: the commit path runs every frame.
        GetEngine().Prefs().SetInt("Frames", static_cast<int>(GetEngine().FrameCount()));
    }

private:
    long& routineSteps_;
    long& timerCalls_;
};

TEST(FrameAllocation, SteadyStateFrameAllocatesNothing) {
    constexpr int kObjects = 200;
    constexpr int kComponentsEach = 5;
    // Declared before the world, so they are destroyed after the components that refer to them.
    long updates = 0;
    long routineSteps = 0;
    long timerCalls = 0;
    TestWorld w;
    w.StartIn("Level", [&](Engine& e, Scene& s) {
        for (int i = 0; i < kObjects; ++i) {
            SceneNode& node = s.AddRoot(e, "Object" + std::to_string(i));
            for (int c = 0; c < kComponentsEach; ++c) node.AddComponent<Counter>(updates);
        }
        s.AddRoot(e, "Scheduler").AddComponent<Scheduler>(routineSteps, timerCalls);
    });
    // The first write of the "Frames" key falls in here too, so the measured frames overwrite an
    // existing entry.
    w.Frames(10);  // warm-up: start steps, the scheduler's lists reach their size

    const long before = testsupport::AllocationCount();
    const long updatesBefore = updates;
    const long stepsBefore = routineSteps;
    const long callsBefore = timerCalls;
    w.Frames(100);
    EXPECT_EQ(testsupport::AllocationCount() - before, 0);

    // 100 frames × 200 objects × 5 components make 100,000 updates.
    EXPECT_EQ(updates - updatesBefore, 100L * kObjects * kComponentsEach) << "the frames did run";
    // The per-frame routine gives about 100 steps. At 60 frames a second, 100 frames last about
    // 1.67 s, so the half-second routine adds a few more and the sum passes 100.
    EXPECT_GT(routineSteps - stepsBefore, 100);
    EXPECT_GT(timerCalls - callsBefore, 0);
}

}  // namespace
}  // namespace platform::test
