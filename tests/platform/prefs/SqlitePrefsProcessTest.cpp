// The profile as other processes see it: after a kill, and while it is held by another instance.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "TestFiles.h"
#include "platform/prefs/PrefsError.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/ScratchDir.h"

namespace platform {
namespace {

using testing::Child;

class SqlitePrefsProcessTest : public ::testing::Test {
protected:
    testsupport::ScratchDir dir{"prefs"};
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path path = dir / "profile.db";
};

TEST_F(SqlitePrefsProcessTest, AKilledGameKeepsItsLastCommittedFrameWhole) {
    // The fixed seed draws the same lifetimes on each run with the same library; where in a commit
    // the kill falls still depends on the machine.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> lifetimeMs(1, 60);
    // The frame found at the end of the previous round. The next child reads it from the profile
    // and goes on from there, so all rounds share one growing history.
    int committed = 0;
    for (int round = 0; round < 12; ++round) {
        Child child([this](int reportFd, int) {
            auto store = SqlitePrefsStore::Open(path);
            // The loop has no end, so only the kill stops it. On a new profile GetInt gives 0 and
            // the first frame is 1.
            for (int frame = store->GetInt("frame") + 1;; ++frame) {
                // A frame's writes are spread over several keys that must agree.
                store->SetInt("a", frame);
                store->SetFloat("half", static_cast<float>(frame) * 0.5f);
                store->SetInt("b", frame);
                store->SetInt("c", frame);
                store->SetInt("sum", 3 * frame);
                store->SetInt("frame", frame);
                // The report follows the commit, so a reported frame is a committed one, while a
                // kill between the two leaves a committed frame that nobody heard of.
                if (store->Commit()) {
                    Child::Report(reportFd, frame);
                }
            }
        });
        // Stands if the child dies before its first report: the profile must then hold at least
        // what the previous round left.
        int lastReported = committed;
        // Even rounds may kill the child while it opens the profile; odd ones wait for its first
        // frame, so that frames are committed however slow the machine.
        if (round % 2 == 1) {
            lastReported = child.ReadReport();
            ASSERT_GT(lastReported, committed) << "round " << round;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(lifetimeMs(random)));
        child.Kill();
        // Reports written before the kill are still in the pipe, and a negative number marks its
        // end. If the last one read is 57, the profile may hold frame 57, or 58 when the kill came
        // between commit and report.
        for (int frame = child.ReadReport(); frame >= 0; frame = child.ReadReport()) {
            lastReported = frame;
        }

        auto store = SqlitePrefsStore::Open(path);
        const int frame = store->GetInt("frame");
        EXPECT_EQ(store->GetInt("a"), frame) << "round " << round;
        EXPECT_EQ(store->GetInt("b"), frame) << "round " << round;
        EXPECT_EQ(store->GetInt("c"), frame) << "round " << round;
        EXPECT_EQ(store->GetInt("sum"), 3 * frame) << "round " << round;
        // Halving a whole number this small is exact in a float, so plain equality is enough.
        EXPECT_EQ(store->GetFloat("half"), static_cast<float>(frame) * 0.5f) << "round " << round;
        // The frame being committed at the kill may have landed without being reported.
        EXPECT_GE(frame, lastReported) << "round " << round;
        EXPECT_LE(frame, lastReported + 1) << "round " << round;
        committed = frame;
    }
}

TEST_F(SqlitePrefsProcessTest, WritesNotYetCommittedDieWithTheProcess) {
    {
        Child child([this](int reportFd, int) {
            auto store = SqlitePrefsStore::Open(path);
            store->SetInt("Cash", 200);
            if (!store->Commit()) {
                ::_exit(1);
            }
            // These two stay in the child's memory. It then pauses with the store open, so the
            // destructor, which would commit them, never runs.
            store->SetInt("Cash", 999);
            store->SetInt("Medal", 5);
            Child::Report(reportFd, 1);
            ::pause();
        });
        ASSERT_EQ(child.ReadReport(), 1);
    }
    auto store = SqlitePrefsStore::Open(path);
    EXPECT_EQ(store->GetInt("Cash"), 200);
    // The default of -1 tells a key that was never stored from one stored as 0.
    EXPECT_EQ(store->GetInt("Medal", -1), -1);
}

TEST_F(SqlitePrefsProcessTest, ASecondInstanceIsTurnedAwayAndChangesNothing) {
    Child first([this](int reportFd, int commandFd) {
        auto store = SqlitePrefsStore::Open(path);
        store->SetInt("Cash", 200);
        if (!store->Commit()) {
            ::_exit(1);
        }
        store->SetInt("Medal", 5);
        Child::Report(reportFd, 1);
        char command = 0;
        // Blocks until CloseCommands ends the pipe and read returns 0; the body then returns and
        // the store closes cleanly, committing Medal.
        while (::read(commandFd, &command, 1) > 0) {
        }
    });
    ASSERT_EQ(first.ReadReport(), 1);

    // Taken while the first instance holds the profile with Medal still uncommitted. The
    // comparison below also rules out a copy set aside, which is kept for damaged profiles.
    const auto before = testing::Snapshot(dir.Path());
    try {
        auto second = SqlitePrefsStore::Open(path);
        ADD_FAILURE() << "a second instance opened the profile";
    } catch (const PrefsError& error) {
        EXPECT_EQ(error.GetKind(), PrefsError::Kind::InUse);
        EXPECT_EQ(std::string(error.what()), "profile is open in another instance: " + path.string());
    }
    EXPECT_EQ(testing::Snapshot(dir.Path()), before);

    first.CloseCommands();
    // The first instance must have ended before the profile is opened again, or this open would be
    // turned away too.
    EXPECT_EQ(first.Wait(), 0);
    auto store = SqlitePrefsStore::Open(path);
    EXPECT_EQ(store->GetInt("Cash"), 200);
    EXPECT_EQ(store->GetInt("Medal"), 5) << "the first instance's clean close committed it";
}

// Two games started at the same moment on one existing profile: one of them gets it, the
// other is turned away, never both. Many pairs start together, each on a profile of its own,
// so that the moment is shared and the test takes one busy timeout.
TEST_F(SqlitePrefsProcessTest, TwoGamesStartedAtOnceOnOneProfileOneGetsIt) {
    constexpr int kPairs = 40;
    enum Outcome : int { kTurnedAway = 0, kOpened = 1, kOtherError = 2 };
    std::vector<std::filesystem::path> profiles;
    for (int pair = 0; pair < kPairs; ++pair) {
        profiles.push_back(dir / ("pair-" + std::to_string(pair) + ".db"));
        auto store = SqlitePrefsStore::Open(profiles.back());
        store->SetInt("Cash", pair);
        ASSERT_TRUE(store->Commit());
    }
    // The starting gun: every game waits for its pipe to close.
    int gun[2];
    ASSERT_EQ(::pipe(gun), 0);
    std::vector<std::unique_ptr<Child>> games;
    for (int pair = 0; pair < kPairs; ++pair) {
        for (int side = 0; side < 2; ++side) {
            games.push_back(std::make_unique<Child>([&, pair](int reportFd, int commandFd) {
                ::close(gun[1]);
                char byte = 0;
                while (::read(gun[0], &byte, 1) > 0) {
                }
                try {
                    auto store = SqlitePrefsStore::Open(profiles[static_cast<std::size_t>(pair)]);
                    Child::Report(reportFd, kOpened);
                    // Held until the test has heard both games of the pair.
                    while (::read(commandFd, &byte, 1) > 0) {
                    }
                } catch (const PrefsError& error) {
                    Child::Report(reportFd, error.GetKind() == PrefsError::Kind::InUse ? kTurnedAway : kOtherError);
                }
            }));
        }
    }
    ::close(gun[0]);
    ::close(gun[1]);
    int bothTurnedAway = 0;
    int bothOpened = 0;
    for (int pair = 0; pair < kPairs; ++pair) {
        const int a = games[2 * static_cast<std::size_t>(pair)]->ReadReport();
        const int b = games[2 * static_cast<std::size_t>(pair) + 1]->ReadReport();
        EXPECT_TRUE((a == kOpened || a == kTurnedAway) && (b == kOpened || b == kTurnedAway))
            << "pair " << pair << ": " << a << ", " << b;
        bothTurnedAway += a == kTurnedAway && b == kTurnedAway ? 1 : 0;
        bothOpened += a == kOpened && b == kOpened ? 1 : 0;
    }
    EXPECT_EQ(bothTurnedAway, 0) << "of " << kPairs << " pairs";
    EXPECT_EQ(bothOpened, 0) << "of " << kPairs << " pairs";
    for (auto& game : games) {
        game->CloseCommands();
    }
    for (int pair = 0; pair < kPairs; ++pair) {
        EXPECT_EQ(games[2 * static_cast<std::size_t>(pair)]->Wait(), 0);
        EXPECT_EQ(games[2 * static_cast<std::size_t>(pair) + 1]->Wait(), 0);
        EXPECT_EQ(SqlitePrefsStore::Open(profiles[static_cast<std::size_t>(pair)])->GetInt("Cash"), pair);
    }
}

TEST_F(SqlitePrefsProcessTest, AForeignDatabaseLeftMidTransactionIsNotRolledBack) {
    // Another program died inside a transaction, leaving a hot journal that any SQLite reader
    // would play back into the file.
    {
        Child other([this](int reportFd, int) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            // With a cache of one page, SQLite has to write changed pages to the file before the
            // transaction ends, and must save the old ones in the journal first. The 500 rows of
            // 1000 bytes, about half a megabyte, make sure that it does.
            sqlite3_exec(db,
                         "PRAGMA cache_size = 1; CREATE TABLE t(x); BEGIN;"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                         " INSERT INTO t SELECT randomblob(1000) FROM n;",
                         nullptr, nullptr, nullptr);
            Child::Report(reportFd, 1);
            ::pause();
        });
        ASSERT_EQ(other.ReadReport(), 1);
    }
    // Without a journal on disk there would be nothing to roll back and the test would prove
    // nothing.
    ASSERT_TRUE(std::filesystem::exists(dir / "profile.db-journal"));
    const auto before = testing::Snapshot(dir.Path());

    try {
        auto store = SqlitePrefsStore::Open(path);
        ADD_FAILURE() << "a foreign database opened as a profile";
    } catch (const PrefsError& error) {
        EXPECT_EQ(error.GetKind(), PrefsError::Kind::Damaged) << error.what();
    }
    auto after = testing::Snapshot(dir.Path());
    // The copy set aside is the one change allowed. The database and its journal must both be as
    // they were, since playing the journal back would alter the first and remove the second.
    after.erase("profile.db.damaged-1");
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace platform
