#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Keys = std::vector<std::string>;

// A profile that records, for every Commit call, the keys written since the last commit that
// succeeded, and refuses as many commits as it is told to.
class RecordingPrefsStore final : public PrefsStore {
public:
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue) const override { return values_.GetInt(key, defaultValue); }
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const override {
        return values_.GetFloat(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override {
        values_.SetInt(key, value);
        pending_.emplace_back(key);
    }
    void SetFloat(std::string_view key, float value) override {
        values_.SetFloat(key, value);
        pending_.emplace_back(key);
    }
    [[nodiscard]] bool Commit() override {
        commits.push_back(pending_);
        if (refusalsLeft > 0) {
            --refusalsLeft;
            return false;
        }
        pending_.clear();
        return true;
    }
    [[nodiscard]] bool HasPendingWrites() const override { return !pending_.empty(); }

    std::vector<Keys> commits;
    int refusalsLeft = 0;

private:
    MemoryPrefsStore values_;
    Keys pending_;
};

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
    EXPECT_THAT(profile.commits, ElementsAre(Keys{"Cash", "Medal"}, Keys{"Cash", "Medal", "Cash", "Medal"},
                                             Keys{"Cash", "Medal", "Cash", "Medal"}));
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
    EXPECT_TRUE(profile.commits.empty());
    w.engine.EndInput();
    EXPECT_THAT(profile.commits, ElementsAre(Keys{"Cash", "Owned"}));
    w.engine.EndInput();
    EXPECT_EQ(profile.commits.size(), 1u);
}

}  // namespace
}  // namespace platform::test
