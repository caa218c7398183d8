#include "FaultyVfs.h"

#include <stdexcept>

namespace platform::testing {

// The sqlite3 entry points of FaultyVfs: each forwards to the real VFS or file unless a fault is
// armed for it.
struct FaultyVfsShim {
    // The real file lives right behind this header, in the block SQLite allocates (szOsFile).
    struct File {
        sqlite3_file base;
        FaultyVfs* owner;
        sqlite3_file* real;
    };

    static File* From(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return From(f)->real; }
    static FaultyVfs* Owner(sqlite3_vfs* vfs) { return static_cast<FaultyVfs*>(vfs->pAppData); }
    static sqlite3_vfs* Real(sqlite3_vfs* vfs) { return Owner(vfs)->real_; }
    static bool Armed(sqlite3_file* f, FaultyVfs::Fault fault) {
        FaultyVfs& owner = *From(f)->owner;
        if (owner.fault_ != fault) return false;
        if (owner.passing_ > 0) {
            --owner.passing_;
            return false;
        }
        return true;
    }

    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
        if (Armed(f, FaultyVfs::Fault::Read)) {
            return From(f)->owner->code_;
        }
        return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
    }
    static int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
        if (Armed(f, FaultyVfs::Fault::Write)) {
            return From(f)->owner->code_;
        }
        return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        if (Armed(f, FaultyVfs::Fault::Sync)) {
            return From(f)->owner->code_;
        }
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
    static int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
    }

    static constexpr sqlite3_io_methods kMethods = {
        3,        Close,      Read,        Write,      Truncate,   Sync,
        FileSize, Lock,       Unlock,      CheckReservedLock,      FileControl,
        SectorSize,           DeviceCharacteristics,   ShmMap,     ShmLock,
        ShmBarrier,           ShmUnmap,    Fetch,      Unfetch,
    };

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = From(f);
        file->owner = Owner(vfs);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = Real(vfs)->xOpen(Real(vfs), name, file->real, flags, outFlags);
        // Without methods SQLite does not call xClose on a file that failed to open.
        file->base.pMethods = file->real->pMethods != nullptr ? &kMethods : nullptr;
        return rc;
    }
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        return Real(vfs)->xDelete(Real(vfs), name, syncDir);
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

FaultyVfs::FaultyVfs() : real_(sqlite3_vfs_find(nullptr)) {
    if (real_ == nullptr || real_->iVersion < 2) {
        throw std::runtime_error("no suitable default sqlite3 VFS to wrap");
    }
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(sizeof(FaultyVfsShim::File)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = Name();
    vfs_.pAppData = this;
    vfs_.xOpen = FaultyVfsShim::Open;
    vfs_.xDelete = FaultyVfsShim::Delete;
    vfs_.xAccess = FaultyVfsShim::Access;
    vfs_.xFullPathname = FaultyVfsShim::FullPathname;
    vfs_.xDlOpen = FaultyVfsShim::DlOpen;
    vfs_.xDlError = FaultyVfsShim::DlError;
    vfs_.xDlSym = FaultyVfsShim::DlSym;
    vfs_.xDlClose = FaultyVfsShim::DlClose;
    vfs_.xRandomness = FaultyVfsShim::Randomness;
    vfs_.xSleep = FaultyVfsShim::Sleep;
    vfs_.xCurrentTime = FaultyVfsShim::CurrentTime;
    vfs_.xGetLastError = FaultyVfsShim::GetLastError;
    vfs_.xCurrentTimeInt64 = FaultyVfsShim::CurrentTimeInt64;
    if (sqlite3_vfs_register(&vfs_, 0) != SQLITE_OK) {
        throw std::runtime_error("cannot register the faulty sqlite3 VFS");
    }
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
}

void FaultyVfs::Fail(Fault fault, int code, int passing) {
    fault_ = fault;
    code_ = code;
    passing_ = passing;
}

void FaultyVfs::Heal() {
    fault_ = Fault::None;
    code_ = SQLITE_OK;
    passing_ = 0;
}

}  // namespace platform::testing
