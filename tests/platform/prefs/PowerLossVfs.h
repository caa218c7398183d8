#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "WrappingVfs.h"

namespace platform::testing {

// An sqlite3 VFS over the platform's own that records every write and sync, so that a test can
// ask what lasting storage would hold had the power gone at any of those syncs: only what each
// file had synced, and, optionally, the last write not yet synced torn in its last sector (half
// of it written, half garbage), as flash left mid-write holds it. The files themselves are
// written as usual; the record is kept beside them. Registered for the life of the object.
class PowerLossVfs final : public WrappingVfs {
public:
    // The bytes a disk sector tears on.
    static constexpr std::size_t kSectorBytes = 512;

    PowerLossVfs() : WrappingVfs(Name()) {}

    [[nodiscard]] static const char* Name() { return "fpsgame-power-loss"; }

    // Syncs asked for so far: the points where the power can be cut.
    [[nodiscard]] std::size_t SyncPoints() const;
    // Each file seen, by its path, as lasting storage holds it when the power goes just before
    // sync point `cut` (SyncPoints() or more: after every sync so far). A file that was never
    // synced since it was made is not there.
    [[nodiscard]] std::map<std::string, std::string> FilesAfterCut(std::size_t cut, bool tear) const;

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
