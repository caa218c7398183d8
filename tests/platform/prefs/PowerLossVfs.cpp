/*
 * Records file events in order, then replays them to work out what storage would hold after a
 * power cut. The callbacks append to one list under a mutex; Sweep walks that list with two
 * pictures of the files, the system's view and the lasting one. Writes and truncations change the
 * first, and a sync copies one file from the first to the second. Each cut is built from one of
 * these pictures and handed to the visitor.
 */
#include "PowerLossVfs.h"

#include <algorithm>
#include <optional>

#include "TestFiles.h"

namespace platform::testing {

namespace {

// Bytes between the old end and the offset become zeros: 4 bytes written at 12 into a 10-byte file
// make it 16 long, with zeros at 10 and 11.
void Apply(std::string& file, sqlite3_int64 offset, const std::string& bytes) {
    const auto at = static_cast<std::size_t>(offset);
    if (file.size() < at + bytes.size()) file.resize(at + bytes.size(), '\0');
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}

using Files = std::map<std::string, std::optional<std::string>>;

// A path mapped to nullopt is known but has no file at this point, so it is left out.
std::map<std::string, std::string> Existing(const Files& files) {
    std::map<std::string, std::string> existing;
    for (const auto& [path, contents] : files) {
        if (contents) existing.emplace(path, *contents);
    }
    return existing;
}

}  // namespace

void PowerLossVfs::Opened(const std::string& path, bool created) {
    std::lock_guard lock(mutex_);
    // A file already in the record is not read again: its present bytes include writes that Sweep
    // will replay, and they would pass for lasting ones.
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

std::size_t PowerLossVfs::Events() const {
    std::lock_guard lock(mutex_);
    return events_.size();
}

std::size_t PowerLossVfs::SyncPoints() const {
    std::lock_guard lock(mutex_);
    return syncs_;
}

void PowerLossVfs::Sweep(const std::function<void(const Cut&)>& visit, const std::vector<Span>& writtenBack) const {
    // Held through every visit, and the mutex is not recursive, so a visitor must not call back
    // into this object or open files through this VFS.
    std::lock_guard lock(mutex_);
    // What each file holds in the operating system's view, and on lasting storage.
    Files current(initial_.begin(), initial_.end());
    Files lasting(initial_.begin(), initial_.end());
    // Each file's writes since its last sync; the latest of all of them is the one a cut tears.
    std::map<std::string, std::vector<std::size_t>> unsynced;
    const auto lastUnsynced = [&]() -> const Event* {
        std::optional<std::size_t> last;
        for (const auto& [path, writes] : unsynced) {
            // Indices are appended in record order, so the last entry of each list is that file's
            // latest write.
            if (!writes.empty() && (!last || writes.back() > *last)) last = writes.back();
        }
        return last ? &events_[*last] : nullptr;
    };
    const auto visitLasting = [&](std::size_t at, const std::string& what) {
        Cut cut{at, what, Existing(lasting)};
        visit(cut);
        const Event* torn = lastUnsynced();
        // A file with no lasting contents cannot be torn, so the cut is visited just once.
        if (torn == nullptr || cut.files.count(torn->path) == 0) return;
        const auto begin = static_cast<std::size_t>(torn->offset);
        const std::size_t end = begin + torn->bytes.size();
        // Start of the last sector the write touches, but not before the write itself. 600 bytes
        // at 100 end at 700, and 699 / 512 * 512 gives 512; 24 bytes at 32 give 0, which max
        // raises to 32.
        const std::size_t sector = std::max(begin, (end - 1) / kSectorBytes * kSectorBytes);
        std::string bytes = torn->bytes.substr(sector - begin);
        // The garbage depends on the position alone, so a failing cut can be repeated exactly.
        for (std::size_t i = kSectorBytes / 2; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
        Apply(cut.files[torn->path], static_cast<sqlite3_int64>(sector), bytes);
        cut.what = what + ", its last unsynced sector torn";
        visit(cut);
    };

    std::size_t syncs = 0;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event& event = events_[i];
        switch (event.kind) {
            case Event::Kind::Create:
                current[event.path] = std::string();
                // try_emplace leaves an existing entry alone, so creating a file changes nothing
                // that is already lasting.
                lasting.try_emplace(event.path, std::nullopt);
                break;
            case Event::Kind::Write: {
                std::optional<std::string>& file = current[event.path];
                if (!file) file = std::string();
                Apply(*file, event.offset, event.bytes);
                unsynced[event.path].push_back(i);
                const bool back = std::any_of(writtenBack.begin(), writtenBack.end(),
                                              [i](const Span& span) { return i >= span.first && i < span.second; });
                // The cut falls after this write, hence i + 1 events before it.
                if (back) visit({i + 1, "after write " + std::to_string(i) + ", all written back", Existing(current)});
                break;
            }
            case Event::Kind::Truncate:
                if (current[event.path]) current[event.path]->resize(static_cast<std::size_t>(event.offset));
                break;
            case Event::Kind::Sync:
                // Visited before the copy below, since power lost at this moment leaves the sync
                // undone.
                visitLasting(i, "before sync " + std::to_string(syncs++));
                lasting[event.path] = current[event.path];
                unsynced[event.path].clear();
                break;
            case Event::Kind::Delete:
                // Taken as lasting at once: a log that came back would hold only frames that the
                // file holds already.
                current[event.path] = std::nullopt;
                lasting[event.path] = std::nullopt;
                unsynced[event.path].clear();
                break;
        }
    }
    visitLasting(events_.size(), "after the last sync");
}

}  // namespace platform::testing
