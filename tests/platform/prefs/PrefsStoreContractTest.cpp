// Behaviour every PrefsStore shares, run against each store.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/ScratchDir.h"

namespace platform {
namespace {

// The suite is compiled once per maker; a maker needs a default constructor and a Make that takes
// the log sink and returns a store.
struct MemoryStoreMaker {
    std::unique_ptr<PrefsStore> Make(MemoryPrefsStore::LogSink log) {
        return std::make_unique<MemoryPrefsStore>(std::move(log));
    }
};

struct SqliteStoreMaker {
    // Each test gets its own directory, so no profile carries over from one test to the next.
    testsupport::ScratchDir dir{"prefs"};
    std::unique_ptr<PrefsStore> Make(MemoryPrefsStore::LogSink log) {
        SqlitePrefsStore::Options options;
        options.log = std::move(log);
        return SqlitePrefsStore::Open(dir / "profile.db", std::move(options));
    }
};

template <typename Maker>
class PrefsStoreContract : public ::testing::Test {
protected:
    // Members are built in declaration order, so maker and log exist before Make runs. They are
    // destroyed in reverse: the store goes first, while the vector its sink appends to and the
    // directory holding its database are still there.
    PrefsStoreContract() : store(maker.Make([this](std::string_view line) { log.emplace_back(line); })) {}

    Maker maker;
    std::vector<std::string> log;
    std::unique_ptr<PrefsStore> store;
};

using Stores = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
TYPED_TEST_SUITE(PrefsStoreContract, Stores);

TYPED_TEST(PrefsStoreContract, AbsentKeysReadAsTheReadersDefault) {
    // The fixture is a dependent base class in a typed test, so its members have to be reached
    // through this.
    PrefsStore& store = *this->store;
    EXPECT_EQ(store.GetInt("Cash"), 0);
    EXPECT_EQ(store.GetInt("LevelToPlay", 1), 1);
    EXPECT_EQ(store.GetFloat("ShotAccuracy"), 0.0f);
    EXPECT_EQ(store.GetFloat("AIMSensitivity", 0.5f), 0.5f);
    // Reading with a default must not store that default.
    EXPECT_FALSE(store.HasPendingWrites());
}

TYPED_TEST(PrefsStoreContract, AKeyReadsOnlyAsTheTypeLastWritten) {
    PrefsStore& store = *this->store;
    store.SetInt("Cash", 200);
    EXPECT_EQ(store.GetInt("Cash", -1), 200);
    // The int is not converted to 200.0f; a key of the other type reads as if it were absent.
    EXPECT_EQ(store.GetFloat("Cash", -1.0f), -1.0f);

    store.SetFloat("Cash", 2.5f);
    EXPECT_EQ(store.GetFloat("Cash", -1.0f), 2.5f);
    EXPECT_EQ(store.GetInt("Cash", -1), -1);

    store.SetInt("Cash", 7);
    EXPECT_EQ(store.GetInt("Cash", -1), 7);
    EXPECT_EQ(store.GetFloat("Cash", -1.0f), -1.0f);
}

TYPED_TEST(PrefsStoreContract, ValuesAndKeysAreKeptExactly) {
    PrefsStore& store = *this->store;
    const struct {
        std::string key;
        int value;
    } ints[] = {{"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}, {"", -1}, {"2StoryLevelStars5", 3}};
    const struct {
        std::string key;
        float value;
    } floats[] = {{"tiny", std::numeric_limits<float>::denorm_min()},
                  {"big", std::numeric_limits<float>::max()},
                  {"lowest", std::numeric_limits<float>::lowest()},
                  {"tenth", 0.1f},
                  {"negative zero", -0.0f}};
    for (const auto& [key, value] : ints) {
        store.SetInt(key, value);
    }
    for (const auto& [key, value] : floats) {
        store.SetFloat(key, value);
    }
    // Read back after all the writes, so a key that overwrote another would show. 42 is none of
    // the stored values, so a lost key cannot pass.
    for (const auto& [key, value] : ints) {
        EXPECT_EQ(store.GetInt(key, 42), value) << key;
    }
    for (const auto& [key, value] : floats) {
        EXPECT_EQ(store.GetFloat(key, 42.0f), value) << key;
    }
    // -0.0f == 0.0f holds, so the comparison above cannot tell whether the sign survived.
    EXPECT_TRUE(std::signbit(store.GetFloat("negative zero")));
    EXPECT_TRUE(store.Commit());
}

TYPED_TEST(PrefsStoreContract, NonFiniteFloatsAreNeverStored) {
    PrefsStore& store = *this->store;
    store.SetFloat("LongestShot", 1.5f);
    ASSERT_TRUE(store.Commit());
    const float refused[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
    for (const float value : refused) {
        store.SetFloat("LongestShot", value);
        // One key already holds 1.5 and the other has no value: a refused write must neither
        // replace a value nor create one.
        store.SetFloat("ShotAccuracy", value);
        EXPECT_EQ(store.GetFloat("LongestShot"), 1.5f) << value;
        EXPECT_EQ(store.GetFloat("ShotAccuracy", -1.0f), -1.0f) << value;
        EXPECT_FALSE(store.HasPendingWrites()) << value;
    }
    // Three refused values for two keys make six lines, and the first concerns LongestShot because
    // it is written first in each pass.
    ASSERT_EQ(this->log.size(), 6u);
    EXPECT_NE(this->log[0].find("\"LongestShot\""), std::string::npos) << this->log[0];
}

TYPED_TEST(PrefsStoreContract, OnlyChangesWaitForACommit) {
    PrefsStore& store = *this->store;
    store.SetInt("Medal", 5);
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasPendingWrites());

    store.SetInt("Medal", 5);
    EXPECT_FALSE(store.HasPendingWrites()) << "rewriting the stored value changes nothing";

    store.SetFloat("ShotAccuracy", 0.0f);
    ASSERT_TRUE(store.Commit());
    // A store that compared the floats with == would see no change here and drop the write.
    store.SetFloat("ShotAccuracy", -0.0f);
    EXPECT_TRUE(store.HasPendingWrites()) << "-0 is a different float from 0";
    EXPECT_TRUE(store.Commit());
    EXPECT_TRUE(store.Commit()) << "a commit with nothing pending succeeds";
}

}  // namespace
}  // namespace platform
