#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "EngineFixture.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;

// The tables below turn seconds into frames with this rate, so it must match the step the test
// world takes.
constexpr int kFramesPerSecond = 60;

// The play-time counter: from its start step, a timer adding 60 to the profile first after 0 s
// and then every 60 s of scaled time.
struct PlayTimeWorld : TestWorld {
    PlayTimeWorld() {
        StartIn("Menu", [this](Engine&, Scene& s) {
            AddProbe(Root(s, "GamePlayTime"), "clock").onStart = [this](Probe& self) {
                self.InvokeRepeating([this] { prefs.SetInt("GamePlayTime", prefs.GetInt("GamePlayTime", 0) + 60); },
                                     0.0f, 60.0f);
            };
        });
    }
    int PlayTime() const { return prefs.GetInt("GamePlayTime", 0); }
};

TEST(RepeatingTimer, PlayTimeCounterCallsAtZeroThenEveryMinuteOfUnpausedTime) {
    struct Case {
        int framesAfterTheStartFrame;
        int playTime;
    };
    // Most rows come in pairs around a due time: after 3599 frames the count is still 60, and
    // after 3600 it is 120.
    const Case cases[] = {
        {0, 60},
        {60 * kFramesPerSecond - 1, 60},
        {60 * kFramesPerSecond, 120},
        {120 * kFramesPerSecond - 1, 120},
        {120 * kFramesPerSecond, 180},
        {130 * kFramesPerSecond, 180},  // 130 s of play read 180
        {180 * kFramesPerSecond, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesAfterTheStartFrame);
        PlayTimeWorld w;
        // Runs the start frame apart, so the table counts only the frames after it.
        w.Frames(1);
        w.Frames(c.framesAfterTheStartFrame);
        EXPECT_EQ(w.PlayTime(), c.playTime);
    }
}

TEST(RepeatingTimer, StandsStillWhileTheTimeScaleIsZero) {
    PlayTimeWorld w;
    w.Frames(1 + 30 * kFramesPerSecond);
    w.engine.Clock().SetTimeScale(0.0f);
    // Longer than a whole interval, so a timer that ran on while paused would be noticed.
    w.Frames(100 * kFramesPerSecond);
    EXPECT_EQ(w.PlayTime(), 60);
    w.engine.Clock().SetTimeScale(1.0f);
    // Together with the 1800 frames before the pause this makes 3599, one short of a minute.
    w.Frames(30 * kFramesPerSecond - 1);
    EXPECT_EQ(w.PlayTime(), 60);
    w.Frames(1);
    EXPECT_EQ(w.PlayTime(), 120);
}

TEST(RepeatingTimer, FirstCallAfterItsDelayThenEveryIntervalOfScaledTime) {
    struct Case {
        float firstDelay;
        float interval;
        float timeScale;
        std::vector<std::uint64_t> callFrames;  // over the first 60 frames after the start frame 1
    };
    // At 60 frames a second, 0.5 s ends 30 frames after frame 1, at 31, and each 0.25 s adds 15.
    // Scale 2 halves the frames needed, while scale 0.5 puts a 1 s delay at 120 frames, beyond the
    // run. The 0.1 s row shows that rounding must not build up: its tenth call still falls on 61.
    const Case cases[] = {
        {0.5f, 0.25f, 1.0f, {31, 46, 61}},
        {0.1f, 0.1f, 1.0f, {7, 13, 19, 25, 31, 37, 43, 49, 55, 61}},
        {0.0f, 0.5f, 2.0f, {1, 16, 31, 46, 61}},
        {1.0f, 1.0f, 0.5f, {}},
        {-1.0f, 0.5f, 1.0f, {1, 31, 61}},  // a negative delay counts as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstDelay << " then " << c.interval << " at scale " << c.timeScale);
        TestWorld w;
        std::vector<std::uint64_t> calls;
        w.StartIn("Level", [&](Engine& e, Scene& s) {
            w.AddProbe(w.Root(s, "Owner"), "owner").onStart = [&](Probe& self) {
                self.InvokeRepeating([&] { calls.push_back(e.FrameCount()); }, c.firstDelay, c.interval);
            };
        });
        // Set before the first frame, so the timer never sees another scale.
        w.engine.Clock().SetTimeScale(c.timeScale);
        w.Frames(61);
        EXPECT_EQ(calls, c.callFrames);
    }
}

TEST(RepeatingTimer, TimerStartedBetweenFramesCountsFromTheNextFrame) {
    TestWorld w;
    std::vector<std::uint64_t> calls;
    Probe* owner = nullptr;
    w.StartIn("Level", [&](Engine&, Scene& s) { owner = &w.AddProbe(w.Root(s, "Owner"), "owner"); });
    w.Frames(5);
    owner->InvokeRepeating([&] { calls.push_back(w.engine.FrameCount()); }, 1.0f, 1.0f);
    w.Frames(120);
    // The timer is set after frame 5, and 60 frames make one second: 5 + 60 = 65, then 125, which
    // is the last frame run.
    EXPECT_THAT(calls, ElementsAre(65u, 125u));
}

// A frame far longer than any front end makes (a damaged recording's step, a clock gone wrong)
// must end: a timer catches up at most kMaxTimerCatchUp calls in it, drops the rest with a log
// line, and keeps its rhythm where time still moves; at a size where a step no longer adds to
// the time, it stops with the time.
TEST(RepeatingTimer, AFrameOfAnyLengthEndsAndTheTimerKeepsItsRhythm) {
    struct Case {
        double step;
        int callsInTheFrame;
        bool dropsCalls;
        int callsInTheMinuteAfter;
    };
    const Case cases[] = {
        {600.0, 10, false, 1},
        {1e5, Engine::kMaxTimerCatchUp, true, 1},
        {1e18, Engine::kMaxTimerCatchUp, true, 0},  // a 1/60 s step is lost next to 1e18
        {1e300, Engine::kMaxTimerCatchUp, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        PlayTimeWorld w;
        w.Frames(1);
        const int before = w.PlayTime();
        (void)w.TakeLog();
        w.engine.Frame(c.step);
        EXPECT_EQ((w.PlayTime() - before) / 60, c.callsInTheFrame);
        const Lines log = w.TakeLog();
        EXPECT_EQ(log.size(), c.dropsCalls ? 1u : 0u) << ::testing::PrintToString(log);
        if (c.dropsCalls && !log.empty()) {
            EXPECT_THAT(log[0], ::testing::HasSubstr("calls dropped"));
        }
        const int after = w.PlayTime();
        w.Frames(60 * kFramesPerSecond);
        EXPECT_EQ((w.PlayTime() - after) / 60, c.callsInTheMinuteAfter);
    }
}

// A step that is not a length of time (negative, infinite, not a number) passes none.
TEST(RepeatingTimer, AStepThatIsNoLengthOfTimePassesNone) {
    for (const double step : {-1.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(step);
        PlayTimeWorld w;
        w.Frames(1);
        w.engine.Frame(step);
        EXPECT_EQ(w.PlayTime(), 60);
        EXPECT_EQ(w.engine.Clock().Time(), GameClock::kHeadlessStep);
        w.Frames(60 * kFramesPerSecond);
        EXPECT_EQ(w.PlayTime(), 120);
    }
}

enum class OwnerEnds { DestroyedBetweenFrames, DestroyedByItsOwnCall, SceneSwitched };

TEST(RepeatingTimer, EndsWithItsOwnersObject) {
    for (const OwnerEnds how : {OwnerEnds::DestroyedBetweenFrames, OwnerEnds::DestroyedByItsOwnCall, OwnerEnds::SceneSwitched}) {
        SCOPED_TRACE(static_cast<int>(how));
        TestWorld w;
        int calls = 0;
        SceneNode* owner = nullptr;
        w.StartIn("Level", [&](Engine& e, Scene& s) {
            owner = &w.Root(s, "Owner");
            w.AddProbe(*owner, "owner").onStart = [&](Probe& self) {
                // Every frame, several times a frame: a call that destroys its owner is the last.
                self.InvokeRepeating(
                    [&] {
                        ++calls;
                        // Destroys the owner while its timer is in the middle of a call. At four
                        // calls a frame more may be due in that same frame, and these must be
                        // dropped.
                        if (how == OwnerEnds::DestroyedByItsOwnCall && calls == 2) e.Destroy(*owner);
                    },
                    0.0f, 1.0f / 240.0f);
            };
        });
        w.scenes.Add("Next", [](Engine&, Scene&) {});
        w.Frames(1);
        if (how == OwnerEnds::DestroyedBetweenFrames) w.engine.Destroy(*owner);
        if (how == OwnerEnds::SceneSwitched) {
            w.engine.Loader().LoadScene("Next");
            // Ends the input that asked for the scene, before another frame runs.
            w.engine.EndInput();
        }
        const int before = calls;
        w.Frames(10);
        // The self-destroying owner may reach its second call after the earlier count was taken,
        // so its total is fixed at 2. In the other two cases no call may be added.
        EXPECT_EQ(calls, how == OwnerEnds::DestroyedByItsOwnCall ? 2 : before);
    }
}

}  // namespace
}  // namespace platform::test
