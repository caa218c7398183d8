/*
 * Checks the profile store from inside one process: what it keeps across a reopening, what it
 * refuses to open, and how it behaves when storage fails. Most tests open a store through the
 * fixture, which collects its log lines, let it go out of scope to close it, and then open the
 * same path again to see what reached the file. Plain SQLite connections make or inspect files
 * without the store's help, and must not overlap with an open store. Failures are injected through
 * a separate VFS that a store picks by name; it has to outlive that store and be healed before
 * storage is expected to work again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FaultyVfs.h"
#include "TestFiles.h"
#include "WaitUntil.h"
#include "platform/prefs/PrefsError.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/ScratchDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::FaultyVfs;
using testing::ReadBytes;
using testing::Snapshot;
using testing::WriteBytes;

// Runs sql on path with a plain connection. keepLog leaves a WAL database's log unfolded, as a
// process that died would.
void RawSql(const fs::path& path, const std::string& sql, bool keepLog = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    if (keepLog) {
        // The last connection to close normally folds the log into the database and deletes it;
        // this setting leaves the log file in place.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "") << " in " << sql;
    // error is still null after a success, and sqlite3_free accepts null.
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string RawQuery(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Read-only, so that looking at a profile cannot change it or create a missing one.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    // Stays the answer when the file does not open, the statement does not compile or there is no
    // row, so a failed query shows up as a mismatch in the caller's comparison.
    std::string result = "<error>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        // Copied into the string here because SQLite frees the column's text when the statement is
        // finalized.
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SqlitePrefsStore> Open() {
        SqlitePrefsStore::Options options;
        // The callback writes into the fixture, so a store must be gone before the fixture is; the
        // tests hold theirs in local variables.
        options.log = [this](std::string_view line) { log.emplace_back(line); };
        // path is read at the time of the call, which lets a test point it elsewhere before
        // opening.
        return SqlitePrefsStore::Open(path, std::move(options));
    }

    // Opening must fail with the given kind; returns the message.
    std::string OpenFails(PrefsError::Kind kind) {
        // Only PrefsError is caught; any other exception leaves this function and fails the test
        // by itself.
        try {
            Open();
        } catch (const PrefsError& error) {
            EXPECT_EQ(error.GetKind(), kind) << error.what();
            return error.what();
        }
        ADD_FAILURE() << "the profile opened";
        return {};
    }

    testsupport::ScratchDir dir{"prefs"};
    fs::path path = dir / "profile.db";
    std::vector<std::string> log;
};

TEST_F(SqlitePrefsStoreTest, CommittedValuesAreThereAfterReopening) {
    // The length is given because the constructor without it would stop at the NUL and make the
    // key "a".
    const std::string keyWithNul("a\0b", 3);
    {
        auto store = Open();
        store->SetInt("Cash", 200);
        store->SetInt("min", INT_MIN);
        store->SetInt(keyWithNul, 1);
        store->SetFloat("GlobalMusicVolume", 0.1f);
        store->SetFloat("negative zero", -0.0f);
        store->SetFloat("switched", 1.0f);
        ASSERT_TRUE(store->Commit());
        // The key held a float until now. Storing an int replaces value and type together, so
        // after the reopening GetFloat finds no float and answers with its default, -1.
        store->SetInt("switched", 3);
        ASSERT_TRUE(store->Commit());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Cash"), 200);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt(keyWithNul), 1);
    // Nothing was stored under "a", so a key cut short at its NUL would be caught here.
    EXPECT_EQ(store->GetInt("a"), 0);
    EXPECT_EQ(store->GetFloat("GlobalMusicVolume"), 0.1f);
    // -0.0f equals 0.0f, so only the sign bit can show a lost sign. The default of 1.0f has that
    // bit clear, so a missing key fails too.
    EXPECT_TRUE(std::signbit(store->GetFloat("negative zero", 1.0f)));
    EXPECT_EQ(store->GetInt("switched"), 3);
    EXPECT_EQ(store->GetFloat("switched", -1.0f), -1.0f);
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_TRUE(log.empty());
}

TEST_F(SqlitePrefsStoreTest, ACleanCloseCommitsWhatIsPending) {
    // The store is a temporary: it closes at the end of this statement, before the next line opens
    // the profile again.
    Open()->SetInt("Star", 3);
    EXPECT_EQ(Open()->GetInt("Star"), 3);
}

TEST_F(SqlitePrefsStoreTest, ANewProfileIsMarkedAsOursAndLeavesNoScratchFiles) {
    // Neither folder exists yet, so opening has to make both.
    path = dir / "nested" / "deeper" / "profile.db";
    Open()->SetInt("GameFirstRun", 1);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"profile.db"});
    // SQLite reports the id in decimal, 1179669319, which is the number the damage case with our
    // marks and other tables writes.
    EXPECT_EQ(RawQuery(path, "PRAGMA application_id"), std::to_string(0x46505347));
    EXPECT_EQ(RawQuery(path, "PRAGMA user_version"), "2");
    EXPECT_EQ(RawQuery(path, "PRAGMA journal_mode"), "wal");
}

TEST_F(SqlitePrefsStoreTest, ALogWithoutItsDatabaseIsNotCreatedOver) {
    WriteBytes(dir / "profile.db-wal", "left over");
    const auto before = Snapshot(dir.Path());
    const std::string message = OpenFails(PrefsError::Kind::Damaged);
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    // Nothing new may appear: neither a fresh profile, which SQLite might pair with the stray log,
    // nor a copy set aside.
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

TEST_F(SqlitePrefsStoreTest, AnUnreachableLocationIsReportedWithItsPath) {
    // An ordinary file stands where the path needs a folder, so the profile can be neither found
    // nor created, whoever runs the test.
    WriteBytes(dir / "file", "not a directory");
    path = dir / "file" / "profile.db";
    const std::string message = OpenFails(PrefsError::Kind::Unavailable);
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
}

// How a profile file can be found broken: each is reported, left byte for byte as it was, and
// copied aside, never replaced by a fresh profile.
struct Damage {
    const char* name;
    // Called with the profile closed, so it may rewrite or replace the file freely.
    std::function<void(const fs::path&)> apply;
    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

void Resize(const fs::path& path, std::uintmax_t size) {
    fs::resize_file(path, size);
}

void FlipByte(const fs::path& path, std::size_t offset, unsigned char mask) {
    std::string bytes = ReadBytes(path);
    // XOR turns over just the bits set in mask, so the byte is sure to change for any mask but 0;
    // at throws when the file is too short.
    bytes.at(offset) = static_cast<char>(bytes.at(offset) ^ mask);
    WriteBytes(path, bytes);
}

// SQLite keeps the page size in bytes 16 and 17, high byte first, so 4096 is 0x10 0x00. Mask 0x40
// makes that 0x5000, or 20480, which is no power of two; mask 0x30 makes it 0x2000, or 8192, a
// valid size that does not fit this file. Among the rows, 4294967296 is 2 to the power 32: cut to
// 32 bits it would pass for 0.
const Damage kDamages[] = {
    {"empty", [](const fs::path& p) { Resize(p, 0); }},
    {"truncated_in_header", [](const fs::path& p) { Resize(p, 50); }},
    {"truncated_to_first_page", [](const fs::path& p) { Resize(p, 4096); }},
    {"zeroed", [](const fs::path& p) { WriteBytes(p, std::string(fs::file_size(p), '\0')); }},
    {"text_file", [](const fs::path& p) { WriteBytes(p, std::string(8192, 'x')); }},
    {"first_byte_flipped", [](const fs::path& p) { FlipByte(p, 0, 0x01); }},
    {"page_size_invalid", [](const fs::path& p) { FlipByte(p, 16, 0x40); }},
    {"page_size_doubled", [](const fs::path& p) { FlipByte(p, 16, 0x30); }},
    {"table_page_scribbled",
     [](const fs::path& p) {
         std::string bytes = ReadBytes(p);
         // Offset 4096 is where the second page begins, so the file header on the first page stays
         // intact. The length does not change either, so the damage shows only when that page is
         // read.
         bytes.replace(4096, 64, std::string(64, '\xAB'));
         WriteBytes(p, bytes);
     }},
    {"foreign_application",
     [](const fs::path& p) {
         // Removed first so that the SQL builds a new database instead of adding a table to the
         // profile.
         fs::remove(p);
         RawSql(p, "PRAGMA journal_mode=WAL; CREATE TABLE scores(name TEXT, points INTEGER);");
     }},
    {"foreign_application_with_unfolded_log",
     [](const fs::path& p) {
         fs::remove(p);
         // The last argument keeps the log on disk, so this case also covers the copying of a log
         // along with its database.
         RawSql(p, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(1);", true);
     }},
    {"our_marks_other_tables",
     [](const fs::path& p) {
         fs::remove(p);
         // The application id is the right one, but this prefs table has two columns where the
         // rows inserted in the cases below have four values.
         RawSql(p, "PRAGMA application_id = 1179669319; PRAGMA user_version = 1; "
                   "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);");
     }},
    {"extra_table", [](const fs::path& p) { RawSql(p, "CREATE TABLE extra(x);"); }},
    {"unknown_format_version", [](const fs::path& p) { RawSql(p, "PRAGMA user_version = 3;"); }},
    {"first_version_number_on_checksummed_rows", [](const fs::path& p) { RawSql(p, "PRAGMA user_version = 1;"); }},
    {"int_holding_text",
     [](const fs::path& p) { RawSql(p, "INSERT INTO prefs VALUES('Medal', 0, 'lots', 0);"); }},
    {"float_holding_int",
     [](const fs::path& p) { RawSql(p, "INSERT INTO prefs VALUES('ShotAccuracy', 1, 3, 0);"); }},
    {"int_out_of_range",
     [](const fs::path& p) { RawSql(p, "INSERT INTO prefs VALUES('Star', 0, 4294967296, 0);"); }},
    {"value_rewritten_without_its_checksum",
     [](const fs::path& p) { RawSql(p, "UPDATE prefs SET value = 201 WHERE key = 'Cash';"); }},
    {"key_stored_as_a_blob",
     [](const fs::path& p) { RawSql(p, "UPDATE prefs SET key = CAST(key AS BLOB) WHERE key = 'Cash';"); }},
};

// The base is already a test fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class DamagedProfileTest : public SqlitePrefsStoreTest,
                           public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedProfileTest, IsReportedLeftAsFoundAndCopiedAside) {
    {
        // The store closes at the end of this block and folds its log, so the damage is done to a
        // complete file. The damages that change a row rely on Cash being there.
        auto store = Open();
        store->SetInt("Cash", 200);
        store->SetFloat("LongestShot", 12.5f);
    }
    GetParam().apply(path);
    const auto before = Snapshot(dir.Path());
    const bool hadLog = before.count("profile.db-wal") != 0;

    auto expected = before;
    // Two attempts, because the second must choose a new number and leave the first copy alone.
    // The expected folder grows along: the files as damaged plus damaged-1, then those plus
    // damaged-2.
    for (const char* copy : {"profile.db.damaged-1", "profile.db.damaged-2"}) {
        const std::string message = OpenFails(PrefsError::Kind::Damaged);
        EXPECT_NE(message.find("damaged"), std::string::npos) << message;
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(copy), std::string::npos) << message;
        expected[copy] = before.at("profile.db");
        if (hadLog) {
            // The suffix goes after the number, so damaged-1 and damaged-1-wal are again a
            // database and its log by SQLite's naming.
            expected[std::string(copy) + "-wal"] = before.at("profile.db-wal");
        }
        EXPECT_EQ(Snapshot(dir.Path()), expected) << "after the attempt that kept " << copy;
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedProfileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Storage that refuses a commit that waits for the disk (a durable moment): the frame's writes
// stay readable and pending, the failure is logged once, and the next commit that succeeds
// stores them.
struct StorageFailure {
    const char* name;
    FaultyVfs::Fault fault;
    // The SQLite result code handed to the faulty VFS along with the kind of call that is to fail.
    int code;
    friend void PrintTo(const StorageFailure& failure, std::ostream* out) { *out << failure.name; }
};

class FaultyStorageTest : public SqlitePrefsStoreTest {
protected:
    std::unique_ptr<SqlitePrefsStore> OpenOnFaultyStorage(
        std::chrono::milliseconds syncDelay = SqlitePrefsStore::Options{}.syncDelay) {
        SqlitePrefsStore::Options options;
        options.log = [this](std::string_view line) { log.emplace_back(line); };
        options.vfs = FaultyVfs::Name();
        options.syncDelay = syncDelay;
        return SqlitePrefsStore::Open(path, std::move(options));
    }

    // Four writes that have to agree, so a frame stored in part shows up as a wrong sum or unequal
    // keys. The closing test counts them in its "4 writes lost".
    static void WriteFrame(PrefsStore& store, int frame) {
        for (const char* key : {"a", "b", "c"}) {
            store.SetInt(key, frame);
        }
        store.SetInt("sum", 3 * frame);
    }

    // Destroyed before the base fixture's members, so a store opened on it must be a local
    // variable of the test and not a member of the fixture.
    FaultyVfs vfs;
};

class FailedCommitTest : public FaultyStorageTest, public ::testing::WithParamInterface<StorageFailure> {};

TEST_P(FailedCommitTest, KeepsTheWritesForTheNextCommit) {
    {
        auto store = OpenOnFaultyStorage();
        WriteFrame(*store, 1);
        ASSERT_TRUE(store->Commit());

        vfs.Fail(GetParam().fault, GetParam().code);
        WriteFrame(*store, 2);
        // Makes the commit wait for the disk. Without it a failing sync would only show later, on
        // the store's own thread, and Commit could still return true.
        store->RequireDurable();
        EXPECT_FALSE(store->Commit());
        EXPECT_TRUE(store->HasPendingWrites());
        // Reads are answered with the newest write, stored or not.
        EXPECT_EQ(store->GetInt("a"), 2);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("commit failed"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(path.string()), std::string::npos) << log[0];
        EXPECT_FALSE(store->Commit()) << "still failing";

        vfs.Heal();
        // A new write joins the frame held back, and one commit has to store both.
        store->SetInt("d", 3);
        EXPECT_TRUE(store->Commit());
        EXPECT_FALSE(store->HasPendingWrites());
    }
    // One line came with the first failure. The second failure, the recovery and the close may add
    // one more between them, so a failing disk does not fill the log with a line per commit.
    EXPECT_EQ(log.size(), 2u);
    auto store = Open();
    for (const char* key : {"a", "b", "c"}) {
        EXPECT_EQ(store->GetInt(key), 2) << key;
    }
    EXPECT_EQ(store->GetInt("sum"), 6);
    EXPECT_EQ(store->GetInt("d"), 3);
}

TEST_P(FailedCommitTest, ClosingWhileStorageFailsLogsTheLossAndKeepsTheFileWhole) {
    {
        auto store = OpenOnFaultyStorage();
        WriteFrame(*store, 1);
        ASSERT_TRUE(store->Commit());
        vfs.Fail(GetParam().fault, GetParam().code);
        // Left uncommitted on purpose: the commit is attempted by the store's destructor at the
        // end of the block, which has no caller to return false to and can only log.
        WriteFrame(*store, 2);
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("commit failed"), std::string::npos) << log[0];
    // There is no next commit to keep them for.
    EXPECT_NE(log[0].find("4 writes lost as the profile closed"), std::string::npos) << log[0];
    vfs.Heal();
    auto store = Open();
    const int a = store->GetInt("a");
    // Either frame is acceptable, as a sync can fail after the writes have already reached the
    // file. What must not happen is a mixture, so the other keys are compared with the one found.
    EXPECT_TRUE(a == 1 || a == 2) << a;
    EXPECT_EQ(store->GetInt("b"), a);
    EXPECT_EQ(store->GetInt("c"), a);
    EXPECT_EQ(store->GetInt("sum"), 3 * a);
}

// A sync the store's own thread makes in the background (no durable moment asked for it) fails:
// the store says so, the next commit logs it and syncs again itself, failing while the disk does.
TEST_F(FaultyStorageTest, ABackgroundSyncThatFailsIsReportedAndRedoneByTheNextCommit) {
    for (const bool healedFirst : {false, true}) {
        SCOPED_TRACE(healedFirst ? "the disk is healed before the next commit" : "the disk still fails");
        log.clear();
        vfs.Heal();
        // Each pass gets a new profile, so the second cannot pass on values the first one stored.
        path = dir / (healedFirst ? "healed.db" : "failing.db");
        {
            // No wait before the background sync, which fails.
            auto store = OpenOnFaultyStorage(std::chrono::milliseconds::zero());
            // Set after the opening, so that creating the profile succeeds and the next sync is
            // the first to fail.
            vfs.Fail(FaultyVfs::Fault::Sync, SQLITE_IOERR_FSYNC);
            WriteFrame(*store, 1);
            ASSERT_TRUE(store->Commit()) << "an ordinary commit does not wait for the sync";
            // The sync runs on another thread at a time of its own, so the test polls; the writes
            // counting as pending again is the store's sign that they are not on disk.
            ASSERT_TRUE(testing::WaitUntil([&] { return store->HasPendingWrites(); })) << "the failed sync is never reported";
            EXPECT_TRUE(log.empty()) << "lines are written by the frame thread, at the next commit";

            if (!healedFirst) {
                // There are no new writes here. The commit returns false because it repeats the
                // failed sync itself and the disk still refuses.
                EXPECT_FALSE(store->Commit());
                ASSERT_EQ(log.size(), 1u);
                EXPECT_NE(log[0].find("commit failed (sync: "), std::string::npos) << log[0];
                EXPECT_TRUE(store->HasPendingWrites());
                log.clear();
            }
            vfs.Heal();
            EXPECT_TRUE(store->Commit());
            EXPECT_FALSE(store->HasPendingWrites());
            if (healedFirst) {
                // With the disk healed the commit succeeds, so this line is the only trace of the
                // background failure.
                ASSERT_EQ(log.size(), 1u);
                EXPECT_NE(log[0].find("sync failed in the background"), std::string::npos) << log[0];
                EXPECT_NE(log[0].find(path.string()), std::string::npos) << log[0];
            } else {
                // The failed commit has already told of the trouble and its line was cleared
                // above, so the recovery adds nothing.
                EXPECT_TRUE(log.empty()) << log[0];
            }
        }
        auto store = Open();
        EXPECT_EQ(store->GetInt("sum"), 3);
    }
}

// With the background sync held off, the syncs each kind of commit waits for: only a durable
// commit, and one whose log has outgrown its bound, wait for the disk; the commit after either
// does not (the log's restart, which syncs its header, falls in the commit that folded it).
TEST_F(FaultyStorageTest, OnlyDurableCommitsAndAnOvergrownLogWaitForTheDisk) {
    // With an hour's delay no background sync can fall within the test, so each sync counted was
    // made by a commit or by the opening.
    auto store = OpenOnFaultyStorage(std::chrono::hours(1));
    int frame = 0;
    // Commits the given number of frames and returns how many syncs they caused. The value changes
    // each time, so that each commit has something to write.
    const auto syncsOfOrdinaryFrames = [&](int frames) {
        const int before = vfs.Syncs();
        for (int i = 0; i < frames; ++i) {
            store->SetInt("frame", ++frame);
            EXPECT_TRUE(store->Commit());
        }
        return vfs.Syncs() - before;
    };
    // Twice the checkpoint length, and still no sync: passing that length does not make an
    // ordinary commit wait.
    EXPECT_EQ(syncsOfOrdinaryFrames(2 * SqlitePrefsStore::kCheckpointFrames), 0);

    const int before = vfs.Syncs();
    store->SetInt("Cash", 100);
    store->RequireDurable();
    EXPECT_TRUE(store->Commit());
    // Only more than before, since how many syncs a durable commit takes depends on whether it
    // also folds the log, as it may after so many frames.
    EXPECT_GT(vfs.Syncs(), before);
    EXPECT_EQ(syncsOfOrdinaryFrames(10), 0);

    int framesToFold = 0;
    while (framesToFold <= SqlitePrefsStore::kMostLogFrames && syncsOfOrdinaryFrames(1) == 0) ++framesToFold;
    // One frame of the log a commit here; the durable commit's and the ten above are in it too.
    EXPECT_GE(framesToFold, SqlitePrefsStore::kMostLogFrames - 12);
    // Eleven frames are in the log before the count starts, and the commit that syncs is not
    // counted. If the log is folded on reaching kMostLogFrames, the count is therefore
    // kMostLogFrames - 12. If no commit ever synced, the loop would stop at kMostLogFrames + 1 and
    // fail here.
    EXPECT_LE(framesToFold, SqlitePrefsStore::kMostLogFrames);
    EXPECT_EQ(syncsOfOrdinaryFrames(10), 0);
    EXPECT_TRUE(log.empty());
}

// The first two fail while the log is being written, the third only once the writes have gone
// through and the disk is asked to confirm them.
const StorageFailure kStorageFailures[] = {
    {"disk_full", FaultyVfs::Fault::Write, SQLITE_FULL},
    {"write_error", FaultyVfs::Fault::Write, SQLITE_IOERR_WRITE},
    {"sync_error", FaultyVfs::Fault::Sync, SQLITE_IOERR_FSYNC},
};

INSTANTIATE_TEST_SUITE_P(Failures, FailedCommitTest, ::testing::ValuesIn(kStorageFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// The reason a new profile could not switch to its write-ahead log used to be dropped. Which
// of the creation's writes falls in that switch is SQLite's business: the writes fail from the
// n-th on, for each n in turn, until one creation fails there.
TEST_F(SqlitePrefsStoreTest, ANewProfileWhoseSwitchToTheLogFailsSaysWhatFailedAndWhyAndLeavesNothing) {
    // Only ends the search if no creation fails in the switch; the last check then reports that
    // the case was never reached.
    constexpr int kMostWritesOfACreation = 50;
    std::string message;
    for (int passing = 0; passing < kMostWritesOfACreation && message.empty(); ++passing) {
        testsupport::ScratchDir folder("prefs");
        const fs::path file = folder / "profile.db";
        FaultyVfs vfs;
        // passing is the number of writes let through before the failures begin, so 0 fails the
        // very first one.
        vfs.Fail(FaultyVfs::Fault::Write, SQLITE_IOERR_WRITE, passing);
        SqlitePrefsStore::Options options;
        options.vfs = FaultyVfs::Name();
        try {
            (void)SqlitePrefsStore::Open(file, std::move(options));
        } catch (const PrefsError& error) {
            // This write fell in another step of the creation, whose message is different; try
            // again with one more let through.
            if (std::string(error.what()).find("write-ahead log") == std::string::npos) continue;
            SCOPED_TRACE(passing);
            message = error.what();
            EXPECT_EQ(error.GetKind(), PrefsError::Kind::Unavailable);
            EXPECT_NE(message.find("cannot create profile (switching to a write-ahead log failed: "), std::string::npos)
                << message;
            // sqlite3_errstr gives SQLite's general text for the code, so the message has to carry
            // the cause as well as the step that failed.
            EXPECT_NE(message.find(sqlite3_errstr(SQLITE_IOERR_WRITE)), std::string::npos) << "SQLite's reason: " << message;
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_TRUE(fs::is_empty(folder.Path())) << "no profile and no scratch file is left";
        }
    }
    EXPECT_FALSE(message.empty()) << "no creation failed in its switch to the log";
}

// A creation whose storage fails at any one of its writes or syncs leaves either no profile and
// no scratch file, or a whole profile that opens: never a file the next start calls damaged.
TEST_F(SqlitePrefsStoreTest, ACreationFailingAtAnyStepLeavesNothingOrAWholeProfile) {
    // Once passing exceeds the number of calls a creation makes, the fault no longer strikes and
    // the opening simply succeeds. Those rounds check the whole profile instead, so a generous
    // bound costs only time.
    constexpr int kMostCallsOfACreation = 60;
    for (const FaultyVfs::Fault fault : {FaultyVfs::Fault::Write, FaultyVfs::Fault::Sync}) {
        for (int passing = 0; passing < kMostCallsOfACreation; ++passing) {
            SCOPED_TRACE(::testing::Message() << (fault == FaultyVfs::Fault::Write ? "write" : "sync") << " "
                                              << passing << " fails");
            testsupport::ScratchDir folder("prefs");
            const fs::path file = folder / "profile.db";
            bool created = false;
            {
                // Lives in this inner block so that it is gone before the profile is opened again
                // below on the ordinary file system.
                FaultyVfs vfs;
                vfs.Fail(fault, SQLITE_IOERR_WRITE, passing);
                SqlitePrefsStore::Options options;
                options.vfs = FaultyVfs::Name();
                try {
                    (void)SqlitePrefsStore::Open(file, std::move(options));
                    created = true;
                } catch (const PrefsError& error) {
                    // An exception does not mean that no profile exists: a failure may come after
                    // the file was put in place. The file itself decides which of the two outcomes
                    // to check.
                    created = fs::exists(file);
                    if (!created) {
                        EXPECT_TRUE(fs::is_empty(folder.Path())) << "scratch files left: " << error.what();
                    }
                }
            }
            if (created) {
                // Opened with default options and no fault, so an error here can only come from
                // what the failed creation left behind.
                EXPECT_NO_THROW((void)SqlitePrefsStore::Open(file)) << "a damaged profile was put in place";
            }
        }
    }
}

}  // namespace
}  // namespace platform
