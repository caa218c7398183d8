#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/prefs/LastingStorage.h"

struct sqlite3_file;

namespace platform {

// Brings a profile's write-ahead log to lasting storage off the frame thread. A commit under
// synchronous=NORMAL ends once its frames are written to the log: the operating system holds
// them (a killed process loses nothing) but a power cut could still take them. This syncs the
// log on a thread of its own, at most `delay` after the first commit it has not yet covered,
// and at once when asked (the moments the game may wait for).
//
// It syncs through a handle of its own on the log, opened through the same sqlite3 VFS as the
// database, so it never touches the connection or SQLite's own handle from another thread.
//
// Where there are no threads (a browser), the same bookkeeping is driven from the frame loop
// instead (Poll), and a sync is a save to a LastingStorage that ends later: the moments the game
// waits for start one at once and the game holds its frame until Settled() (see SyncNow).
class LogSyncer {
public:
    // Opens the handle on the existing log and starts the thread. Throws PrefsError
    // (Unavailable) when the log cannot be opened.
    LogSyncer(const std::filesystem::path& log, const std::string& vfs, std::chrono::milliseconds delay);
    // Driven from the frame loop: no thread, every sync a save to `storage`.
    LogSyncer(std::shared_ptr<LastingStorage> storage, std::chrono::milliseconds delay);
    ~LogSyncer();
    LogSyncer(const LogSyncer&) = delete;
    LogSyncer& operator=(const LogSyncer&) = delete;

    // Frame thread: a commit has just been written to the log.
    void Committed();
    // Frame thread: returns once every commit reported so far is on lasting storage (waiting for
    // a background sync under way, or syncing here). False, with SQLite's reason, when the sync
    // failed; the commits stay unsynced. Driven from the frame loop, it cannot wait: it starts a
    // save of them (after the one under way, if any) and returns true; Settled() tells when the
    // save has ended, and a failure is taken as a background one is (TakeFailure).
    [[nodiscard]] bool SyncNow(std::string& reason);
    // Whether the commits a SyncNow asked for are on lasting storage, or their save failed.
    // Always true with a thread, whose SyncNow waits.
    [[nodiscard]] bool Settled() const;
    // Driven from the frame loop: takes the end of the save under way, and starts the save of
    // the commits not yet covered once the first of them has waited `delay` (at once for a
    // SyncNow). Does nothing with a thread.
    void Poll();
    // Frame thread: true once, with the reason, after a background sync failed. After any
    // failed sync the background stops syncing until a SyncNow succeeds: a failing disk is not
    // hammered, and its failures reach the frame thread once each.
    [[nodiscard]] bool TakeFailure(std::string& reason);
    // Whether a background sync failed and nobody has taken it yet.
    [[nodiscard]] bool HasFailed() const { return failed_.load(std::memory_order_acquire); }

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    // Syncs the log with mutex_ held by `lock` (released during the sync itself).
    int SyncLocked(std::unique_lock<std::mutex>& lock);
    // Driven from the frame loop: starts the save of every commit reported so far.
    void BeginSave();

    std::string logPath_;  // outlives the handle, as the VFS requires
    std::unique_ptr<unsigned char[]> fileMemory_;
    sqlite3_file* file_ = nullptr;
    const std::chrono::milliseconds delay_;

    std::mutex mutex_;
    std::condition_variable wake_;  // a commit to cover, or the end
    std::condition_variable done_;  // a sync finished
    std::uint64_t committed_ = 0;   // commits reported
    std::uint64_t covered_ = 0;     // commits synced or being synced
    std::uint64_t synced_ = 0;      // commits on lasting storage
    Clock::time_point firstUncovered_{};
    bool syncing_ = false;
    bool stalled_ = false;  // the last sync failed: only SyncNow tries again
    bool stop_ = false;
    std::string failure_;             // why the last background sync failed
    std::atomic<bool> failed_{false};  // ... and nobody has taken it yet
    std::thread thread_;
    // Driven from the frame loop: where it saves, the save under way, what a SyncNow awaits.
    std::shared_ptr<LastingStorage> storage_;
    bool saving_ = false;
    std::uint64_t savingTarget_ = 0;
    std::uint64_t awaited_ = 0;
};

}  // namespace platform
