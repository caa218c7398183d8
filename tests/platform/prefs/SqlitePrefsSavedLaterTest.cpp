// A profile whose lasting storage answers later, between frames (a browser page's IndexedDB):
// no thread, the frame loop polls, and the game holds its frame while a durable save is under way.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "platform/prefs/LastingStorage.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/ScratchDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Lasting storage that takes a copy of the profile's folder when a save begins and ends the save
// only when the test says so, as IndexedDB answers in a later turn of the page.
class HeldStorage final : public LastingStorage {
public:
    explicit HeldStorage(fs::path folder) : folder_(std::move(folder)) {}

    void BeginSave() override {
        ++begun;
        EXPECT_FALSE(underWay_) << "a save begun while another is under way";
        underWay_ = true;
        taking_.clear();
        for (const auto& entry : fs::directory_iterator(folder_)) {
            taking_[entry.path().filename().string()] = testing::ReadBytes(entry.path());
        }
    }
    bool SaveEnded(std::string& failure) override {
        if (!underWay_ || !answer_) return false;
        underWay_ = false;
        failure = *answer_;
        if (failure.empty()) kept = taking_;
        answer_.reset();
        return true;
    }

    // The save under way ends at the next poll: kept, or refused for `failure`.
    void Answer(std::string failure = {}) { answer_ = std::move(failure); }
    [[nodiscard]] bool UnderWay() const { return underWay_; }

    // The profile's folder as the last successful save kept it, written into `to`.
    void Restore(const fs::path& to) const {
        for (const auto& [name, bytes] : kept) testing::WriteBytes(to / name, bytes);
    }

    int begun = 0;
    std::map<std::string, std::string> kept;

private:
    fs::path folder_;
    std::map<std::string, std::string> taking_;
    bool underWay_ = false;
    std::optional<std::string> answer_;
};

struct SavedLater {
    explicit SavedLater(std::chrono::milliseconds delay) {
        storage = std::make_shared<HeldStorage>(dir.Path());
        SqlitePrefsStore::Options options;
        options.log = [this](std::string_view line) { log.emplace_back(line); };
        options.lasting = storage;
        options.syncDelay = delay;
        store = SqlitePrefsStore::Open(dir / "profile.db", std::move(options));
    }

    // What a reload of the page would find: the last kept save, opened as the next visit opens it.
    int ReloadedInt(const std::string& key) const {
        testsupport::ScratchDir reloaded{"prefs-reloaded"};
        storage->Restore(reloaded.Path());
        return SqlitePrefsStore::Open(reloaded / "profile.db")->GetInt(key, -1);
    }

    testsupport::ScratchDir dir{"prefs-later"};
    std::shared_ptr<HeldStorage> storage;
    std::vector<std::string> log;
    std::unique_ptr<SqlitePrefsStore> store;
};

// A durable moment is in lasting storage before the game goes on: the commit returns at once,
// the frame is held until the save has ended, and what the save kept has the moment in it.
TEST(SavedLater, ADurableCommitHoldsTheFrameUntilItsSaveHasKeptIt) {
    SavedLater p{std::chrono::hours(1)};
    p.store->SetInt("Cash", 250);
    p.store->RequireDurable();
    ASSERT_TRUE(p.store->Commit());
    EXPECT_EQ(p.storage->begun, 1) << "the save of a durable moment starts at once";
    EXPECT_TRUE(p.store->DurableSaveUnderWay());
    for (int frame = 0; frame < 3; ++frame) {
        p.store->Poll();
        EXPECT_TRUE(p.store->DurableSaveUnderWay()) << "frame " << frame;
    }
    p.storage->Answer();
    p.store->Poll();
    EXPECT_FALSE(p.store->DurableSaveUnderWay());
    EXPECT_FALSE(p.store->HasPendingWrites());
    EXPECT_EQ(p.ReloadedInt("Cash"), 250);
    EXPECT_TRUE(p.log.empty());
}

// Ordinary commits never hold the frame; the frames of a burst are saved together, by one save,
// once the first of them has waited the delay, and a durable moment made meanwhile waits for a save of its own.
TEST(SavedLater, OrdinaryCommitsAreSavedTogetherAfterTheDelayAndADurableOneAfterThem) {
    struct Case {
        const char* what;
        std::chrono::milliseconds delay;
        int savesBeforeTheMoment;
    };
    const Case cases[] = {
        {"the delay not yet over: nothing saved", std::chrono::hours(1), 0},
        {"the delay over: one save for the three", std::chrono::milliseconds::zero(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedLater p{c.delay};
        for (int frame = 1; frame <= 3; ++frame) {
            p.store->SetInt("frame", frame);
            ASSERT_TRUE(p.store->Commit());
            EXPECT_FALSE(p.store->DurableSaveUnderWay());
        }
        p.store->Poll();
        EXPECT_EQ(p.storage->begun, c.savesBeforeTheMoment);

        // A purchase while the ordinary save (if any) is still under way.
        p.store->SetInt("owned", 1);
        p.store->RequireDurable();
        ASSERT_TRUE(p.store->Commit());
        EXPECT_TRUE(p.store->DurableSaveUnderWay());
        if (p.storage->UnderWay() && c.savesBeforeTheMoment == 1) {
            p.storage->Answer();
            p.store->Poll();
            EXPECT_TRUE(p.store->DurableSaveUnderWay()) << "the earlier save did not cover the purchase";
            EXPECT_EQ(p.ReloadedInt("owned"), -1);
            EXPECT_EQ(p.ReloadedInt("frame"), 3);
        }
        EXPECT_EQ(p.storage->begun, c.savesBeforeTheMoment + 1);
        p.storage->Answer();
        p.store->Poll();
        EXPECT_FALSE(p.store->DurableSaveUnderWay());
        EXPECT_EQ(p.ReloadedInt("owned"), 1);
        EXPECT_EQ(p.ReloadedInt("frame"), 3);
    }
}

// A save that fails lets the game go on (it cannot wait for ever), is reported by the next
// commit, which saves again and holds the frame for it, and nothing is lost once storage works.
TEST(SavedLater, AFailedSaveIsReportedAndRedoneByTheNextCommit) {
    SavedLater p{std::chrono::hours(1)};
    p.store->SetInt("stars", 3);
    p.store->RequireDurable();
    ASSERT_TRUE(p.store->Commit());
    p.storage->Answer("QuotaExceededError");
    p.store->Poll();
    EXPECT_FALSE(p.store->DurableSaveUnderWay());
    EXPECT_TRUE(p.store->HasPendingWrites()) << "the failure is not reported";
    EXPECT_EQ(p.storage->begun, 1) << "a failing storage is not hammered between commits";
    p.store->Poll();
    EXPECT_EQ(p.storage->begun, 1);

    ASSERT_TRUE(p.store->Commit());
    ASSERT_EQ(p.log.size(), 1u);
    EXPECT_NE(p.log[0].find("QuotaExceededError"), std::string::npos) << p.log[0];
    EXPECT_EQ(p.storage->begun, 2);
    EXPECT_TRUE(p.store->DurableSaveUnderWay()) << "the redone save is a durable one";
    p.storage->Answer();
    p.store->Poll();
    EXPECT_FALSE(p.store->DurableSaveUnderWay());
    EXPECT_FALSE(p.store->HasPendingWrites());
    EXPECT_EQ(p.ReloadedInt("stars"), 3);
}

}  // namespace
}  // namespace platform
