#include "PowerLossVfs.h"

#include <algorithm>

#include "TestFiles.h"

namespace platform::testing {

namespace {

void Apply(std::string& file, sqlite3_int64 offset, const std::string& bytes) {
    const auto at = static_cast<std::size_t>(offset);
    if (file.size() < at + bytes.size()) file.resize(at + bytes.size(), '\0');
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

void PowerLossVfs::Opened(const std::string& path, bool created) {
    std::lock_guard lock(mutex_);
    const bool seen = initial_.count(path) != 0 ||
                      std::any_of(events_.begin(), events_.end(), [&](const Event& e) { return e.path == path; });
    if (created) {
        events_.push_back({Event::Kind::Create, path, 0, {}});
    } else if (!seen) {
        initial_[path] = ReadBytes(path);
    }
}

void PowerLossVfs::Wrote(const std::string& path, sqlite3_int64 offset, const void* bytes, int amount) {
    std::lock_guard lock(mutex_);
    events_.push_back(
        {Event::Kind::Write, path, offset, std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(amount))});
}

void PowerLossVfs::Truncated(const std::string& path, sqlite3_int64 size) {
    std::lock_guard lock(mutex_);
    events_.push_back({Event::Kind::Truncate, path, size, {}});
}

void PowerLossVfs::Deleted(const std::string& path) {
    std::lock_guard lock(mutex_);
    events_.push_back({Event::Kind::Delete, path, 0, {}});
}

void PowerLossVfs::Syncing(const std::string& path) {
    std::lock_guard lock(mutex_);
    events_.push_back({Event::Kind::Sync, path, 0, {}});
    ++syncs_;
}

std::size_t PowerLossVfs::SyncPoints() const {
    std::lock_guard lock(mutex_);
    return syncs_;
}

std::map<std::string, std::string> PowerLossVfs::FilesAfterCut(std::size_t cut, bool tear) const {
    std::lock_guard lock(mutex_);
    // What each file holds in the operating system's view, and what lasting storage holds.
    std::map<std::string, std::optional<std::string>> current(initial_.begin(), initial_.end());
    std::map<std::string, std::optional<std::string>> lasting(initial_.begin(), initial_.end());
    // The writes to each file since its last sync; the last of all of them is the one torn.
    std::map<std::string, std::vector<const Event*>> unsynced;
    const Event* lastUnsynced = nullptr;
    std::size_t syncs = 0;
    for (const Event& event : events_) {
        if (event.kind == Event::Kind::Sync && syncs++ == cut) break;
        switch (event.kind) {
            case Event::Kind::Create:
                current[event.path] = std::string();
                lasting.try_emplace(event.path, std::nullopt);
                break;
            case Event::Kind::Write:
                if (!current[event.path]) current[event.path] = std::string();
                Apply(*current[event.path], event.offset, event.bytes);
                unsynced[event.path].push_back(&event);
                lastUnsynced = &event;
                break;
            case Event::Kind::Truncate:
                if (current[event.path]) current[event.path]->resize(static_cast<std::size_t>(event.offset));
                break;
            case Event::Kind::Sync:
                lasting[event.path] = current[event.path];
                unsynced[event.path].clear();
                break;
            case Event::Kind::Delete:
                // Taken as lasting at once: a log that came back would hold only frames that
                // the file holds already.
                current[event.path] = std::nullopt;
                lasting[event.path] = std::nullopt;
                unsynced[event.path].clear();
                break;
        }
        if (lastUnsynced != nullptr && unsynced[lastUnsynced->path].empty()) {
            // The last unsynced write is now synced or gone: the tear falls on the latest of the
            // writes still unsynced, if any.
            lastUnsynced = nullptr;
            for (const auto& [path, writes] : unsynced) {
                if (!writes.empty() && (lastUnsynced == nullptr || writes.back() > lastUnsynced)) {
                    lastUnsynced = writes.back();
                }
            }
        }
    }

    std::map<std::string, std::string> files;
    for (const auto& [path, contents] : lasting) {
        if (contents) files[path] = *contents;
    }
    if (tear && lastUnsynced != nullptr && files.count(lastUnsynced->path) != 0) {
        std::string& file = files[lastUnsynced->path];
        const auto begin = static_cast<std::size_t>(lastUnsynced->offset);
        const std::size_t end = begin + lastUnsynced->bytes.size();
        const std::size_t sector = std::max(begin, (end - 1) / kSectorBytes * kSectorBytes);
        std::string torn = lastUnsynced->bytes.substr(sector - begin);
        for (std::size_t i = kSectorBytes / 2; i < torn.size(); ++i) {
            torn[i] = static_cast<char>(0xA5 ^ (i * 31));
        }
        Apply(file, static_cast<sqlite3_int64>(sector), torn);
    }
    return files;
}

}  // namespace platform::testing
