// A std::logic_error out of a hook, handler or routine is a programmer error: it stops a test or
// debug build with its message; a release build logs it as one and goes on. A value from data or
// input (an index outside the catalogue, a bad argument) is reported as any failure is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Services.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;

// Never registered with the engine's services, so asking for it must fail.
struct Unprovided {};

// The misuses a programmer can make, each from the every-frame step of a probe.
struct Misuse {
    const char* what;
    std::function<void(Probe&)> call;
    // Looked for as plain text in one test and used as part of a regular expression in another, so
    // keep it free of characters special to regular expressions.
    const char* reason;
};

// The list has both a plain std::logic_error and the derived std::length_error, so the class
// derived from it must be recognised as well.
std::vector<Misuse> Misuses() {
    return {
        {"a plain logic error", [](Probe&) { throw std::logic_error("no such state"); }, "no such state"},
        {"a service never provided", [](Probe& p) { (void)p.GetEngine().GetServices().Get<Unprovided>(); },
         "platform service not provided"},
        {"an object moved under its own child",
         [](Probe& p) { p.Node().SetParent(p.Node().AddChild("Child")); }, "under its own descendant"},
        {"a length error", [](Probe&) { throw std::length_error("too long"); }, "too long"},
    };
}

// Runs `call` from the first every-frame step of a probe, then two more frames.
std::vector<std::string> LogOfAFailing(TestWorld& w, const std::function<void(Probe&)>& call, Probe** bystander) {
    w.StartIn("Level", [&](Engine&, Scene& s) {
        // The counter lives inside the stored function and persists between frames, so only the
        // first update makes the call. The call is copied in because the function outlives this
        // set-up step.
        w.AddProbe(w.Root(s, "Thrower"), "thrower").onUpdate = [call, n = 0](Probe& p, float) mutable {
            if (n++ == 0) call(p);
        };
        *bystander = &w.AddProbe(w.Root(s, "Bystander"), "bystander");
    });
    w.Frames(3);
    return w.TakeLog();
}

TEST(ProgrammerErrors, AreLoggedAsSuchAndTheGameGoesOnWhenTheEngineIsNotToldToStop) {
    for (const Misuse& misuse : Misuses()) {
        SCOPED_TRACE(misuse.what);
        TestWorld w;
        w.engine.SetStopOnProgrammerError(false);
        Probe* bystander = nullptr;
        const Lines log = LogOfAFailing(w, misuse.call, &bystander);
        // Just the first frame fails, so a second line would mean the error was reported twice.
        ASSERT_EQ(log.size(), 1u);
        // Nothing precedes the dot in this expected text, so the prefix and the hook's name are
        // compared exactly.
        EXPECT_TRUE(log[0].starts_with("programmer error: .OnUpdate failed: ")) << log[0];
        EXPECT_THAT(log[0], ::testing::HasSubstr(misuse.reason));
        // The bystander comes after the thrower in the tree, so three updates show that even the
        // failing frame went on past the error.
        EXPECT_EQ(bystander->updates, 3);
    }
}

TEST(ProgrammerErrorsDeathTest, StopTheProgramWithTheirMessageWhenTheEngineIsToldTo) {
    // This style runs the test binary anew for the dying process instead of carrying on from a
    // bare fork, which is more reliable when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Misuse& misuse : Misuses()) {
        SCOPED_TRACE(misuse.what);
        // The block runs in a child process, so its world never touches this one. The child must
        // end with a failure and print text that matches the pattern.
        EXPECT_DEATH(
            {
                TestWorld w;
                w.engine.SetStopOnProgrammerError(true);
                Probe* bystander = nullptr;
                (void)LogOfAFailing(w, misuse.call, &bystander);
            },
            std::string("programmer error: .OnUpdate failed: .*") + misuse.reason);
    }
}

// Waits a frame before throwing, so the error comes out when the engine resumes the routine and
// not from the StartRoutine call in the hook.
TimedRoutine MisuseAfterAFrame() {
    co_await NextFrame();
    throw std::logic_error("misused in a routine");
}

// Covers the two ways in besides an every-frame hook: a guarded call made outside a frame, whose
// given name appears in the message, and a routine resumed by a later frame.
TEST(ProgrammerErrorsDeathTest, AGuardedCallAndARoutineStopAsAHookDoes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            TestWorld w;
            w.engine.SetStopOnProgrammerError(true);
            (void)w.engine.Guarded("Menu.GoToStoreScreen", [] { throw std::logic_error("misused"); });
        },
        "programmer error: Menu.GoToStoreScreen failed: misused");
    EXPECT_DEATH(
        {
            TestWorld w;
            w.engine.SetStopOnProgrammerError(true);
            w.StartIn("Level", [&w](Engine&, Scene& s) {
                w.AddProbe(w.Root(s, "Runner"), "runner").onStart = [](Probe& p) { p.StartRoutine(MisuseAfterAFrame()); };
            });
            w.Frames(3);
        },
        "programmer error: .* routine failed: misused in a routine");
}

// std::out_of_range and std::invalid_argument derive from std::logic_error too, so a check for the
// base class alone would wrongly count them as programmer errors. The last case is a
// std::runtime_error, outside that family.
TEST(ProgrammerErrors, AValueFromDataOrInputIsReportedAsAnyFailureEvenWhenTheEngineStops) {
    struct Case {
        const char* what;
        std::function<void(Probe&)> call;
        // Compared with the start of the log line, so a line that opens with the programmer error
        // prefix does not match. For the index case only the part before the exception's own text
        // is fixed.
        const char* line;
    };
    const std::vector<Case> cases = {
        {"an index outside a list", [](Probe& p) { (void)p.Node().Child(3); }, ".OnUpdate failed: "},
        {"a bad argument", [](Probe&) { throw std::invalid_argument("Menu.Add takes a number, not the text \"x\""); },
         ".OnUpdate failed: Menu.Add takes a number, not the text \"x\""},
        {"a runtime failure", [](Probe&) { throw std::runtime_error("no GameData"); }, ".OnUpdate failed: no GameData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        ASSERT_TRUE(w.engine.StopsOnProgrammerError());
        Probe* bystander = nullptr;
        const Lines log = LogOfAFailing(w, c.call, &bystander);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(log[0].starts_with(c.line)) << log[0];
        EXPECT_EQ(bystander->updates, 3);
    }
}

TEST(ProgrammerErrors, StopOnlyADebugBuildUnlessTheEngineIsTold) {
    MemoryPrefsStore prefs;
    // Nothing is set on this engine, so the value read is its default. The expectation follows
    // NDEBUG as this test was built, so the engine has to be built with the same setting.
    const Engine engine(prefs);
#ifdef NDEBUG
    EXPECT_FALSE(engine.StopsOnProgrammerError());
#else
    EXPECT_TRUE(engine.StopsOnProgrammerError());
#endif
}

}  // namespace
}  // namespace platform::test
