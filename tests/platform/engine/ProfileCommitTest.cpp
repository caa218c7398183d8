/*
 * Checks when profile writes are committed and what happens when the store refuses them. Two
 * probes each raise their own key once a frame while writing is on, and the recording store keeps
 * the list of keys in each commit attempt. The engine commits pending writes at the end of a frame
 * or of an input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "support/RecordingPrefsStore.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Keys = std::vector<std::string>;

using testsupport::RecordingPrefsStore;

class ProfileCommitTest : public ::testing::Test {
protected:
    ProfileCommitTest() {
        w.StartIn("Level", [this](Engine&, Scene& s) {
            for (const char* key : {"Cash", "Medal"}) {
                w.AddProbe(w.Root(s, key), key).onUpdate = [this, key](Probe&, float) {
                    if (writing) profile.SetInt(key, profile.GetInt(key, 0) + 1);
                };
            }
        });
    }

    RecordingPrefsStore profile;
    // Declared after the profile it points to, so the profile is built first and destroyed last.
    TestWorld w{&profile};
    bool writing = true;
};

TEST_F(ProfileCommitTest, WritesOfOneFrameAreCommittedTogetherAtItsEnd) {
    w.Frames(2);
    EXPECT_THAT(profile.commits, ElementsAre(Keys{"Cash", "Medal"}, Keys{"Cash", "Medal"}));
    writing = false;
    w.Frames(3);
    EXPECT_EQ(profile.commits.size(), 2u) << "a frame without writes commits nothing";
    EXPECT_TRUE(w.engine.LastCommitSucceeded());
}

TEST_F(ProfileCommitTest, RefusedCommitIsLoggedAndItsWritesGoWithTheNextFrame) {
    // The store refuses the next two commits and accepts the third.
    profile.refusalsLeft = 2;
    w.Frames(1);
    EXPECT_FALSE(w.engine.LastCommitSucceeded());
    const Lines log = w.TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], HasSubstr("profile"));

    w.Frames(1);
    EXPECT_FALSE(w.engine.LastCommitSucceeded());
    EXPECT_THAT(w.TakeLog(), IsEmpty()) << "one line for a run of refusals, not one a frame";
    writing = false;
    w.Frames(1);
    EXPECT_TRUE(w.engine.LastCommitSucceeded());
    // Refused attempts are recorded too. The second carries the keys of both frames, and the third
    // repeats those four although its own frame wrote nothing.
    EXPECT_THAT(profile.commits, ElementsAre(Keys{"Cash", "Medal"}, Keys{"Cash", "Medal", "Cash", "Medal"},
                                             Keys{"Cash", "Medal", "Cash", "Medal"}));
    // Both increments count, since a refused commit leaves the written values readable.
    EXPECT_EQ(profile.GetInt("Cash", 0), 2);

    writing = true;
    profile.refusalsLeft = 1;
    w.Frames(1);
    EXPECT_EQ(w.TakeLog().size(), 1u) << "a new refusal after a success is logged again";
}

TEST_F(ProfileCommitTest, EndInputCommitsTheWritesOfOneInputHandledBetweenFrames) {
    writing = false;
    w.Frames(1);
    profile.SetInt("Cash", 100);
    profile.SetInt("Owned", 1);
    // Setting values does not commit by itself.
    EXPECT_TRUE(profile.commits.empty());
    w.engine.EndInput();
    EXPECT_THAT(profile.commits, ElementsAre(Keys{"Cash", "Owned"}));
    // With nothing new written, a second call adds no commit.
    w.engine.EndInput();
    EXPECT_EQ(profile.commits.size(), 1u);
}

}  // namespace
}  // namespace platform::test
