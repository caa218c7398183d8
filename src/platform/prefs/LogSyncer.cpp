#include "platform/prefs/LogSyncer.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/prefs/PrefsError.h"

namespace platform {

LogSyncer::LogSyncer(const std::filesystem::path& log, const std::string& vfs, std::chrono::milliseconds delay)
    // Two terminating NULs, as SQLite hands every file name to a VFS.
    : logPath_(log.native() + '\0'), delay_(std::max(delay, std::chrono::milliseconds::zero())) {
    sqlite3_vfs* system = sqlite3_vfs_find(vfs.empty() ? nullptr : vfs.c_str());
    const auto fail = [&log](std::string_view why) {
        throw PrefsError(PrefsError::Kind::Unavailable,
                         fmt::format("cannot open profile (its write-ahead log: {}): {}", why, log.native()));
    };
    if (system == nullptr) fail("no such sqlite3 VFS as \"" + vfs + "\"");
    fileMemory_ = std::make_unique<unsigned char[]>(static_cast<std::size_t>(system->szOsFile));
    auto* file = reinterpret_cast<sqlite3_file*>(fileMemory_.get());
    int flags = 0;
    // No SQLITE_OPEN_CREATE: the connection has made the log already; this only joins it.
    const int rc = system->xOpen(system, logPath_.c_str(), file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_WAL, &flags);
    if (rc != SQLITE_OK) {
        if (file->pMethods != nullptr) file->pMethods->xClose(file);
        fail(sqlite3_errstr(rc));
    }
    file_ = file;
    thread_ = std::thread([this] { Run(); });
}

LogSyncer::LogSyncer(std::shared_ptr<LastingStorage> storage, std::chrono::milliseconds delay)
    : delay_(std::max(delay, std::chrono::milliseconds::zero())), storage_(std::move(storage)) {}

LogSyncer::~LogSyncer() {
    if (storage_ != nullptr) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    file_->pMethods->xClose(file_);
}

void LogSyncer::Committed() {
    bool wasClean = false;
    {
        std::lock_guard lock(mutex_);
        wasClean = committed_ == covered_;
        if (wasClean) firstUncovered_ = Clock::now();
        ++committed_;
    }
    // Only the first commit of a batch wakes the thread: the rest wait for the same sync.
    if (wasClean) wake_.notify_one();
}

bool LogSyncer::SyncNow(std::string& reason) {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = committed_;
    if (storage_ != nullptr) {
        // A SyncNow tries again after a failure, as a thread's does.
        stalled_ = false;
        awaited_ = std::max(awaited_, target);
        if (synced_ < target && !saving_) BeginSave();
        return true;
    }
    // A background sync under way may cover every commit asked for; it is waited for either way,
    // as one handle syncs at a time.
    done_.wait(lock, [this] { return !syncing_; });
    if (synced_ >= target) return true;
    const int rc = SyncLocked(lock);
    stalled_ = rc != SQLITE_OK;
    if (rc == SQLITE_OK) return true;
    reason = sqlite3_errstr(rc);
    return false;
}

bool LogSyncer::TakeFailure(std::string& reason) {
    std::lock_guard lock(mutex_);
    if (!failed_.load(std::memory_order_acquire)) return false;
    reason = failure_;
    failed_.store(false, std::memory_order_release);
    return true;
}

bool LogSyncer::Settled() const {
    return storage_ == nullptr || synced_ >= awaited_ || stalled_;
}

void LogSyncer::Poll() {
    if (storage_ == nullptr) return;
    if (saving_) {
        std::string failure;
        if (!storage_->SaveEnded(failure)) return;
        saving_ = false;
        if (failure.empty()) {
            synced_ = std::max(synced_, savingTarget_);
        } else {
            covered_ = synced_;
            stalled_ = true;
            failure_ = failure;
            failed_.store(true, std::memory_order_release);
        }
    }
    if (stalled_ || committed_ <= covered_) return;
    // What a SyncNow awaits goes at once; the rest once the first of it has waited delay_.
    if (awaited_ > synced_ || Clock::now() >= firstUncovered_ + delay_) BeginSave();
}

void LogSyncer::BeginSave() {
    savingTarget_ = committed_;
    covered_ = committed_;
    saving_ = true;
    storage_->BeginSave();
}

void LogSyncer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto due = [this] { return committed_ > covered_ && !syncing_ && !stalled_; };
        wake_.wait(lock, [&] { return stop_ || due(); });
        if (stop_) return;
        // Gathers the commits of a burst into one sync, the first of them waiting at most delay_.
        if (wake_.wait_until(lock, firstUncovered_ + delay_, [this] { return stop_; })) return;
        if (!due()) continue;
        if (const int rc = SyncLocked(lock); rc != SQLITE_OK) {
            stalled_ = true;
            failure_ = sqlite3_errstr(rc);
            failed_.store(true, std::memory_order_release);
        }
    }
}

int LogSyncer::SyncLocked(std::unique_lock<std::mutex>& lock) {
    const std::uint64_t target = committed_;
    covered_ = target;
    syncing_ = true;
    lock.unlock();
    const int rc = file_->pMethods->xSync(file_, SQLITE_SYNC_NORMAL);
    lock.lock();
    syncing_ = false;
    if (rc == SQLITE_OK) {
        synced_ = std::max(synced_, target);
    } else {
        covered_ = synced_;
    }
    done_.notify_all();
    return rc;
}

}  // namespace platform
