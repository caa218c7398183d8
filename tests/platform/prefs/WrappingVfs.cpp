/*
 * Puts a layer between SQLite and its default VFS by filling a sqlite3_vfs table with static
 * functions whose pAppData leads back to the WrappingVfs object. Opening a file plants the owner
 * and the real file in a header, and later calls on that file find both there. Reads, writes,
 * truncations and syncs first ask Admit, and a refusal returns before the real file is touched.
 * Other calls go straight through. The hooks for opens, writes, truncations and deletions run only
 * after success, while Syncing runs before the sync itself.
 */
#include "WrappingVfs.h"

#include <filesystem>
#include <stdexcept>

namespace platform::testing {

// The sqlite3 entry points of WrappingVfs: each forwards to the real VFS or file, asking the
// owner first and telling it afterwards.
struct WrappingVfsShim {
    // The real file lives right behind this header, in the block SQLite allocates (szOsFile).
    struct File {
        // Must stay the first member: SQLite knows the file only by a pointer to this base, and
        // From casts that pointer back to the whole header.
        sqlite3_file base;
        WrappingVfs* owner;
        // Points into the same block as the header, so it is never freed on its own.
        sqlite3_file* real;
        const char* name;  // SQLite keeps it valid until xClose; null for a temporary file
    };

    static File* From(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return From(f)->real; }
    static WrappingVfs* Owner(sqlite3_vfs* vfs) { return static_cast<WrappingVfs*>(vfs->pAppData); }
    static sqlite3_vfs* Real(sqlite3_vfs* vfs) { return Owner(vfs)->real_; }
    static std::string Name(sqlite3_file* f) { return From(f)->name != nullptr ? From(f)->name : ""; }

    // Only the real file needs closing: the header holds plain pointers, and SQLite frees the
    // block itself.
    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
        if (const int rc = From(f)->owner->Admit(WrappingVfs::Call::Read); rc != SQLITE_OK) return rc;
        return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
    }
    // Wrote hears only of writes that returned SQLITE_OK on named files, so a refused or failed
    // write leaves no trace in a subclass's record, even if part of it reached the disk.
    static int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
        if (const int rc = From(f)->owner->Admit(WrappingVfs::Call::Write); rc != SQLITE_OK) return rc;
        const int rc = Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
        if (rc == SQLITE_OK && From(f)->name != nullptr) From(f)->owner->Wrote(Name(f), offset, buffer, amount);
        return rc;
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (const int rc = From(f)->owner->Admit(WrappingVfs::Call::Truncate); rc != SQLITE_OK) return rc;
        const int rc = Real(f)->pMethods->xTruncate(Real(f), size);
        if (rc == SQLITE_OK && From(f)->name != nullptr) From(f)->owner->Truncated(Name(f), size);
        return rc;
    }
    static int Sync(sqlite3_file* f, int flags) {
        if (const int rc = From(f)->owner->Admit(WrappingVfs::Call::Sync); rc != SQLITE_OK) return rc;
        // Told before the real sync starts, so the hook hears of a sync that then fails as well.
        // Telling it afterwards would let a write from another thread slip in between and look
        // covered when it was not.
        if (From(f)->name != nullptr) From(f)->owner->Syncing(Name(f));
        return Real(f)->pMethods->xSync(Real(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) {
        return Real(f)->pMethods->xUnlock(Real(f), level);
    }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    // The shared memory of WAL mode bypasses the hooks: a subclass sees changes to the database
    // and log files, but not to the index kept here.
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    }
    // Pages handed out from a memory mapping do not pass through Admit, so Call::Read counts only
    // the reads made with xRead.
    static int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
    }

    // Version 3 tells SQLite that the shared memory and fetch members are present. The
    // initialisers are positional and must keep the order of sqlite3_io_methods.
    static constexpr sqlite3_io_methods kMethods = {
        3,        Close,      Read,        Write,      Truncate,   Sync,
        FileSize, Lock,       Unlock,      CheckReservedLock,      FileControl,
        SectorSize,           DeviceCharacteristics,   ShmMap,     ShmLock,
        ShmBarrier,           ShmUnmap,    Fetch,      Unfetch,
    };

    // SQLite passes an uninitialised block of szOsFile bytes, so every header field is set here
    // before the real open runs on the part behind the header.
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = From(f);
        file->owner = Owner(vfs);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->name = name;
        std::error_code error;
        // Has to be asked before xOpen, which may create the file and make the answer always true.
        const bool existed = name != nullptr && std::filesystem::exists(name, error);
        const int rc = Real(vfs)->xOpen(Real(vfs), name, file->real, flags, outFlags);
        // Without methods SQLite does not call xClose on a file that failed to open.
        file->base.pMethods = file->real->pMethods != nullptr ? &kMethods : nullptr;
        if (rc == SQLITE_OK && name != nullptr) file->owner->Opened(name, !existed);
        return rc;
    }
    // Deleting a file that is not there gives a code other than SQLITE_OK from SQLite's own VFSes,
    // so Deleted is told only of files that really went.
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        const int rc = Real(vfs)->xDelete(Real(vfs), name, syncDir);
        if (rc == SQLITE_OK) Owner(vfs)->Deleted(name);
        return rc;
    }
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
        return Real(vfs)->xAccess(Real(vfs), name, flags, out);
    }
    static int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
        return Real(vfs)->xFullPathname(Real(vfs), name, size, out);
    }
    static void* DlOpen(sqlite3_vfs* vfs, const char* name) {
        return Real(vfs)->xDlOpen(Real(vfs), name);
    }
    static void DlError(sqlite3_vfs* vfs, int size, char* out) {
        Real(vfs)->xDlError(Real(vfs), size, out);
    }
    static void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
        return Real(vfs)->xDlSym(Real(vfs), handle, symbol);
    }
    static void DlClose(sqlite3_vfs* vfs, void* handle) { Real(vfs)->xDlClose(Real(vfs), handle); }
    static int Randomness(sqlite3_vfs* vfs, int size, char* out) {
        return Real(vfs)->xRandomness(Real(vfs), size, out);
    }
    static int Sleep(sqlite3_vfs* vfs, int microseconds) {
        return Real(vfs)->xSleep(Real(vfs), microseconds);
    }
    static int CurrentTime(sqlite3_vfs* vfs, double* out) {
        return Real(vfs)->xCurrentTime(Real(vfs), out);
    }
    static int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
        return Real(vfs)->xGetLastError(Real(vfs), size, out);
    }
    static int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
        return Real(vfs)->xCurrentTimeInt64(Real(vfs), out);
    }
};

// A null name finds SQLite's default VFS. Version 2 is the least that has xCurrentTimeInt64, which
// the table forwards. If the constructor throws, nothing stays registered, so it does not matter
// that the destructor will not run.
WrappingVfs::WrappingVfs(const char* name) : real_(sqlite3_vfs_find(nullptr)) {
    if (real_ == nullptr || real_->iVersion < 2) {
        throw std::runtime_error("no suitable default sqlite3 VFS to wrap");
    }
    vfs_.iVersion = 2;
    // Room for the header and the real file behind it. With 8-byte pointers the header is four
    // pointers, 32 bytes, so a real size of 120 would make 152.
    vfs_.szOsFile = static_cast<int>(sizeof(WrappingVfsShim::File)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    vfs_.zName = name;
    vfs_.pAppData = this;
    vfs_.xOpen = WrappingVfsShim::Open;
    vfs_.xDelete = WrappingVfsShim::Delete;
    vfs_.xAccess = WrappingVfsShim::Access;
    vfs_.xFullPathname = WrappingVfsShim::FullPathname;
    vfs_.xDlOpen = WrappingVfsShim::DlOpen;
    vfs_.xDlError = WrappingVfsShim::DlError;
    vfs_.xDlSym = WrappingVfsShim::DlSym;
    vfs_.xDlClose = WrappingVfsShim::DlClose;
    vfs_.xRandomness = WrappingVfsShim::Randomness;
    vfs_.xSleep = WrappingVfsShim::Sleep;
    vfs_.xCurrentTime = WrappingVfsShim::CurrentTime;
    vfs_.xGetLastError = WrappingVfsShim::GetLastError;
    vfs_.xCurrentTimeInt64 = WrappingVfsShim::CurrentTimeInt64;
    // The 0 leaves the default VFS as it was: only connections that ask for this name are wrapped.
    if (sqlite3_vfs_register(&vfs_, 0) != SQLITE_OK) {
        throw std::runtime_error(std::string("cannot register the sqlite3 VFS ") + name);
    }
}

// Connections opened through this VFS must be closed first, since each of their files still points
// to this object and calls its hooks.
WrappingVfs::~WrappingVfs() {
    sqlite3_vfs_unregister(&vfs_);
}

}  // namespace platform::testing
