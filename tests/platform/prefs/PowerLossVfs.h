#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "WrappingVfs.h"

namespace platform::testing {

// An sqlite3 VFS over the platform's own that records every write and sync, so that a test can
// ask what lasting storage would hold had the power gone at any point of the record: only what
// each file had synced, optionally with the last write not yet synced torn in its last sector
// (half of it written, half garbage), as flash left mid-write holds it. The files themselves are
// written as usual; the record is kept beside them. Registered for the life of the object.
class PowerLossVfs final : public WrappingVfs {
public:
    // The bytes a disk sector tears on.
    static constexpr std::size_t kSectorBytes = 512;

    // A point where the power goes, and the files lasting storage then holds, by path (a file
    // made and never synced since is not there).
    struct Cut {
        std::size_t at = 0;  // events recorded before it (see Events)
        std::string what;    // for messages: "before sync 3, its last unsynced sector torn"
        std::map<std::string, std::string> files;
    };
    // Events [first, last) of the record, given as Events() before and after some calls.
    using Span = std::pair<std::size_t, std::size_t>;

    PowerLossVfs() : WrappingVfs(Name()) {}

    [[nodiscard]] static const char* Name() { return "fpsgame-power-loss"; }

    // Events recorded so far (opens that made a file, writes, truncations, syncs, deletions).
    [[nodiscard]] std::size_t Events() const;
    // Syncs asked for so far.
    [[nodiscard]] std::size_t SyncPoints() const;
    // Visits every cut of the record in order: before each sync, untorn and torn, and after the
    // last event. Each write inside one of `writtenBack` is also a cut, with every write up to it
    // on the disk (the operating system may write back at any time before a sync): the files as
    // the system saw them.
    void Sweep(const std::function<void(const Cut&)>& visit, const std::vector<Span>& writtenBack = {}) const;

private:
    struct Event {
        enum class Kind { Create, Write, Truncate, Sync, Delete } kind;
        std::string path;
        sqlite3_int64 offset = 0;  // of a write; the new size of a truncation
        std::string bytes;         // of a write
    };

    void Opened(const std::string& path, bool created) override;
    void Wrote(const std::string& path, sqlite3_int64 offset, const void* bytes, int amount) override;
    void Truncated(const std::string& path, sqlite3_int64 size) override;
    void Deleted(const std::string& path) override;
    void Syncing(const std::string& path) override;

    mutable std::mutex mutex_;
    // Files that existed when first seen, as they were then (taken as lasting).
    std::map<std::string, std::string> initial_;
    std::vector<Event> events_;
    std::size_t syncs_ = 0;
};

}  // namespace platform::testing
