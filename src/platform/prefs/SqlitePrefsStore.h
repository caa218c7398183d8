#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The player profile in one SQLite database file (WAL journal, synchronous=FULL, held with an
// exclusive lock for the life of the store). Reads come from memory; writes go to memory at once
// and reach the file together at the next Commit(), in one transaction.
//
// Open() either returns a working store or throws PrefsError, whose message names the path:
//  - InUse: another process has the profile open ("profile is open in another instance: PATH");
//  - Damaged: the file is not one of our profiles or is corrupt (a row that does not match its
//    checksum included); it is left exactly as it was, a copy is kept beside it
//    (PATH.damaged-N), and no fresh profile takes its place;
//  - Unavailable: the file system refused ("permission denied" where it was the rights).
// A profile is created only where neither PATH nor PATH-wal exists; the scratch files of a
// creation that was killed part way are removed at the next open.
class SqlitePrefsStore final : public PrefsStore {
public:
    using LogSink = MemoryPrefsStore::LogSink;

    struct Options {
        // Receives one line per failed commit and per refused write.
        LogSink log;
        // How long to wait for another instance to let go before reporting InUse.
        std::chrono::milliseconds busyTimeout{200};
        // Name of a registered sqlite3 VFS; empty for the platform's own. Tests register a VFS
        // that fails on demand to drive the failed-commit path.
        std::string vfs;
    };

    // Marks our database files (PRAGMA application_id): 'FPSG'.
    static constexpr int kApplicationId = 0x46505347;
    // Layout of the prefs table (PRAGMA user_version). Version 2 gave every row a checksum of
    // its key, kind and value; a version 1 profile gains them at its first open.
    static constexpr int kFormatVersion = 2;
    static constexpr int kFirstFormatVersion = 1;

    [[nodiscard]] static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& path);
    [[nodiscard]] static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& path,
                                                                Options options);

    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;
    // Commits what is still pending (a clean close loses nothing); a failure is logged.
    ~SqlitePrefsStore() override;

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetInt(std::string_view key, int value) override;
    // A NaN or infinite value is not stored; the write is dropped and logged.
    void SetFloat(std::string_view key, float value) override;
    // Writes every pending key in one transaction. On failure the transaction is rolled back,
    // one line is logged, and the writes stay in memory and pending for the next Commit().
    [[nodiscard]] bool Commit() override;
    [[nodiscard]] bool HasPendingWrites() const override;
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
    void Log(std::string_view line) const;

    std::filesystem::path path_;
    Options options_;
    MemoryPrefsStore values_;
    std::set<std::string, std::less<>> pending_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace platform
