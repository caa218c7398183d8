#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/LogSyncer.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The player profile in one SQLite database file (WAL journal, held with an exclusive lock for the
// life of the store). Reads come from memory; writes go to memory at once and reach the file
// together at the next Commit(), in one transaction: a level's result or a purchase is stored
// whole or not at all.
//
// When the writes reach lasting storage:
//  - Commit() writes the transaction to the log and returns without waiting for the disk
//    (synchronous=NORMAL). The operating system holds it from then on: a killed process loses
//    nothing committed.
//  - A thread of the store's own (LogSyncer) syncs the log at most Options::syncDelay after a
//    commit, so a power cut loses at most the last 100 ms of committed frames (the disk has the
//    rest of them for the sync). It never corrupts the file: SQLite syncs the log before every
//    checkpoint and the file after it.
//  - After RequireDurable() (a level result before its screen shows, a purchase, a claimed
//    reward, accepted consent, a settings change), Commit() returns only once the log is synced.
//    There, and only there, the frame thread waits for the disk; the log is also folded into
//    the file there once it has grown (a checkpoint waits for the disk too).
//  - A failed write or sync reaches the caller (Commit() returns false) and the log; the values
//    stay in memory and pending, and every following commit retries them, waiting for the disk,
//    until one succeeds. A sync that failed in the background is reported by the next Commit(),
//    which redoes it.
//
// Open() either returns a working store or throws PrefsError, whose message names the path:
//  - InUse: another process has the profile open ("profile is open in another instance: PATH");
//  - Damaged: the file is not one of our profiles or is corrupt (a row that does not match its
//    checksum included); it is left exactly as it was, a copy is kept beside it
//    (PATH.damaged-N), and no fresh profile takes its place;
//  - Unavailable: the file system refused ("permission denied" where it was the rights).
// A profile is created only where neither PATH nor PATH-wal exists; the scratch files of a
// creation that was killed part way (PATH.new-PID-TAG, marked inside) are removed at the next
// open, and nothing else is.
class SqlitePrefsStore final : public PrefsStore {
public:
    using LogSink = MemoryPrefsStore::LogSink;

    struct Options {
        // Receives one line per failed commit and per refused write.
        LogSink log;
        // How long to wait for another instance to let go before reporting InUse.
        std::chrono::milliseconds busyTimeout{200};
        // Name of a registered sqlite3 VFS; empty for the platform's own. Tests register a VFS
        // that fails on demand to drive the failed-commit path, or one that loses power.
        std::string vfs;
        // Longest time a commit waits for the background sync that makes it durable: it gathers
        // the commits of a burst into one sync and leaves the rest of the 100 ms a power cut may
        // cost to the sync itself.
        std::chrono::milliseconds syncDelay{30};
        // Where commits become lasting when that is not the disk under the file and cannot be
        // waited for (a browser page's IndexedDB, under a file system in memory); none: the log
        // is synced to the disk on the store's own thread. With one, a durable commit returns at
        // once and DurableSaveUnderWay() holds the game's frame until the save has ended, and the
        // background syncs are started by Poll() from the frame loop.
        std::shared_ptr<LastingStorage> lasting;
    };

    // Marks our database files (PRAGMA application_id): 'FPSG'.
    static constexpr int kApplicationId = 0x46505347;
    // Layout of the prefs table (PRAGMA user_version). Version 2 gave every row a checksum of
    // its key, kind and value; a version 1 profile gains them at its first open.
    static constexpr int kFormatVersion = 2;
    static constexpr int kFirstFormatVersion = 1;
    // The user_version of a profile made and never yet opened: a creation builds it under a
    // scratch name with this mark and links it into place, and its first open writes
    // kFormatVersion. So a scratch file left by a killed creation can be told, by what it
    // holds, from a profile a player named alike. 'new!'.
    static constexpr int kUnopenedVersion = 0x6e657721;
    // Log frames (pages) past which a durable commit first folds the log into the file: keeps the
    // log, and the time to open it, small.
    static constexpr int kCheckpointFrames = 256;
    // Log frames past which any commit folds it in, waiting for the disk: only a session that
    // reaches no durable moment for hours of writing grows the log this far.
    static constexpr int kMostLogFrames = 16384;

    [[nodiscard]] static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& path);
    [[nodiscard]] static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& path,
                                                                Options options);

    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;
    // Commits what is still pending and waits for the disk (a clean close loses nothing); a
    // failure is logged.
    ~SqlitePrefsStore() override;

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetInt(std::string_view key, int value) override;
    // A NaN or infinite value is not stored; the write is dropped and logged.
    void SetFloat(std::string_view key, float value) override;
    // Writes every pending key in one transaction, waiting for the disk only after
    // RequireDurable() or a failed sync. On failure the transaction is rolled back (or, when
    // the sync failed, written again next time), one line is logged, and the writes stay in
    // memory and pending for the next Commit().
    [[nodiscard]] bool Commit() override;
    [[nodiscard]] bool HasPendingWrites() const override;
    void RequireDurable() override { durableWanted_ = true; }
    [[nodiscard]] bool DurableSaveUnderWay() const override { return syncer_ != nullptr && !syncer_->Settled(); }
    void Poll() override {
        if (syncer_ != nullptr) syncer_->Poll();
    }
    [[nodiscard]] std::size_t PendingWriteCount() const override { return pending_.size(); }
    [[nodiscard]] std::optional<std::variant<int, float>> Peek(std::string_view key) const override {
        return values_.Peek(key);
    }
    [[nodiscard]] std::vector<Row> Rows() const override { return values_.Rows(); }

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    SqlitePrefsStore(std::filesystem::path path, Options options);

    void OpenExisting();
    // Returns whether the rows still lack their checksums (a version 1 profile).
    [[nodiscard]] bool Validate();
    void Load(bool withChecksums);
    void AddChecksums();
    [[noreturn]] void SetAside(const std::string& problem, bool walExisted);
    void CloseDatabase();
    void MarkPending(std::string_view key);
    [[nodiscard]] bool WritePending();
    // Folds the log into the database file (a checkpoint, which waits for the disk).
    void FoldLog();
    void Log(std::string_view line) const;
    // What becomes of writes a failed commit leaves pending, for its log line.
    [[nodiscard]] const char* PendingFate() const;

    std::filesystem::path path_;
    Options options_;
    // Holds the profile against other processes for the store's life (see HoldProfile); -1 where
    // the file system has no flock().
    int lockFd_ = -1;
    MemoryPrefsStore values_;
    // The entries of values_ written since the last commit, each once; a frame writes a handful.
    std::vector<const MemoryPrefsStore::Map::value_type*> pending_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::unique_ptr<LogSyncer> syncer_;
    // Frames in the log after the last commit (SQLite's write-ahead-log hook tells).
    int logFrames_ = 0;
    // The commit under way must wait for the disk (RequireDurable, or a sync to redo).
    bool durableWanted_ = false;
    bool closing_ = false;  // the destructor's last commit
};

}  // namespace platform
