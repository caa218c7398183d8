#pragma once

#include <sqlite3.h>

#include <string>

namespace platform::testing {

// An sqlite3 VFS over the platform's own, registered under a name for the life of the object,
// that forwards every call to the real one and lets a subclass refuse a file call or watch the
// calls that went through. Calls may come from several threads at once (the store syncs its log
// from a thread of its own): the hooks guard their own state.
class WrappingVfs {
public:
    enum class Call { Read, Write, Truncate, Sync };

    explicit WrappingVfs(const char* name);
    virtual ~WrappingVfs();
    WrappingVfs(const WrappingVfs&) = delete;
    WrappingVfs& operator=(const WrappingVfs&) = delete;

protected:
    // Before a file call: SQLITE_OK lets it through, any other code fails it with that code.
    virtual int Admit(Call call) {
        (void)call;
        return SQLITE_OK;
    }
    // After a file of a name was opened; `created` when it did not exist before.
    virtual void Opened(const std::string& path, bool created) {
        (void)path;
        (void)created;
    }
    // After a write, a truncation or a file's deletion went through.
    virtual void Wrote(const std::string& path, sqlite3_int64 offset, const void* bytes, int amount) {
        (void)path;
        (void)offset;
        (void)bytes;
        (void)amount;
    }
    virtual void Truncated(const std::string& path, sqlite3_int64 size) {
        (void)path;
        (void)size;
    }
    virtual void Deleted(const std::string& path) { (void)path; }
    // When a sync is asked for, before it runs: a write that returned before this is covered.
    virtual void Syncing(const std::string& path) { (void)path; }

private:
    friend struct WrappingVfsShim;

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
};

}  // namespace platform::testing
