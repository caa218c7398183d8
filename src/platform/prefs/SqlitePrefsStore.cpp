#include "platform/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>
// The hashing state on the stack: no allocation for a row's checksum.
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include "platform/prefs/PrefsError.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The one table of a profile. Compared verbatim with the stored schema at open, so a file whose
// layout differs in any way is not mistaken for ours. SQLite checks the structure of its pages,
// not the values in them: each row carries a checksum of its key, kind and value, so that a
// flipped bit reads as a damaged profile and never as another value. A first-version profile
// has no checksums; adding the column to it leaves exactly the text of the current one.
constexpr std::string_view kFirstSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL CHECK (kind IN (0, 1)), value NOT NULL) WITHOUT ROWID";
constexpr const char* kAddChecksumColumn = "ALTER TABLE prefs ADD COLUMN sum INTEGER NOT NULL DEFAULT 0";
constexpr std::string_view kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL CHECK (kind IN (0, 1)), value NOT NULL, sum INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID";
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value, sum) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value, sum = excluded.sum";

// The checksum of one row: its key, its kind and its value as stored (an int as a 64-bit
// integer, a float as the double SQLite keeps), little-endian whatever the machine.
std::int64_t RowChecksum(std::string_view key, int kind, std::uint64_t valueBits) {
    std::array<unsigned char, 8 + 1 + 8> fixed{};
    const std::uint64_t keySize = key.size();
    for (int i = 0; i < 8; ++i) {
        fixed[i] = static_cast<unsigned char>((keySize >> (8 * i)) & 0xff);
        fixed[9 + i] = static_cast<unsigned char>((valueBits >> (8 * i)) & 0xff);
    }
    fixed[8] = static_cast<unsigned char>(kind);
    // The key's length, its kind and value, then the key itself: no two rows share the bytes.
    XXH3_state_t state;
    XXH3_64bits_reset(&state);
    XXH3_64bits_update(&state, fixed.data(), fixed.size());
    XXH3_64bits_update(&state, key.data(), key.size());
    const XXH64_hash_t hash = XXH3_64bits_digest(&state);
    std::int64_t stored = 0;
    std::memcpy(&stored, &hash, sizeof stored);
    return stored;
}

std::uint64_t IntBits(sqlite3_int64 value) {
    return static_cast<std::uint64_t>(value);
}

std::uint64_t FloatBits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Binds one value's row to kUpsert: its key, kind, value as stored and checksum. The key's
// bytes are not copied: they must stay put until the statement is stepped.
void BindRow(sqlite3_stmt* upsert, const std::string& key, const MemoryPrefsStore::Value& value) {
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert, 2, kKindInt);
        sqlite3_bind_int(upsert, 3, *i);
        sqlite3_bind_int64(upsert, 4, RowChecksum(key, kKindInt, IntBits(*i)));
    } else {
        const auto stored = static_cast<double>(std::get<float>(value));
        sqlite3_bind_int(upsert, 2, kKindFloat);
        sqlite3_bind_double(upsert, 3, stored);
        sqlite3_bind_int64(upsert, 4, RowChecksum(key, kKindFloat, FloatBits(stored)));
    }
}

// Keeps an integrity-check report readable in a one-line message.
constexpr int kMaxReportLength = 160;
// Bounds the search for a free name for the copy of a damaged file.
constexpr int kMaxDamagedCopies = 10000;

// Raised while checking an opened file: it is not a usable profile, for the given reason.
struct DamageFound {
    std::string problem;
};

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

fs::path WalPath(const fs::path& path) {
    return fs::path(path.native() + "-wal");
}

// The words a player can act on: the system's own for a refused access vary in case and form.
std::string Reason(const std::error_code& error) {
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return "permission denied";
    }
    return error.message();
}

// The folder a profile's files live in: its log and scratch files go beside it.
fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Why access(2) refuses `mode` on `what` for want of rights, in the words a player can act on;
// nothing when it is granted or fails otherwise (what SQLite then meets, it reports).
std::optional<std::string> Refusal(const fs::path& what, int mode) {
    if (::access(what.c_str(), mode) == 0) {
        return std::nullopt;
    }
    if (errno == EROFS) {
        return "read-only file system";
    }
    if (errno == EACCES || errno == EPERM) {
        return "permission denied";
    }
    return std::nullopt;
}

// A profile is read and written, and its folder takes the log beside it; a refusal says so with
// the path rather than as the disk I/O error SQLite would report later.
void CheckAccess(const fs::path& path) {
    const auto refuse = [&path](const std::string& why) {
        throw PrefsError(PrefsError::Kind::Unavailable, fmt::format("cannot open profile ({}): {}", why, path.native()));
    };
    if (const std::optional<std::string> why = Refusal(path, R_OK | W_OK)) {
        refuse(*why);
    }
    const fs::path folder = FolderOf(path);
    if (const std::optional<std::string> why = Refusal(folder, W_OK | X_OK)) {
        refuse(*why + " on its folder " + folder.native());
    }
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// A creation builds the profile under a scratch name, NAME.new-PID-TAG (TAG: 16 random hex
// digits), with -journal or -wal beside it while SQLite works, marked inside as one not yet
// opened (SqlitePrefsStore::kUnopenedVersion), and then links it into place.
std::string ScratchPrefix(const fs::path& path) { return path.filename().native() + ".new-"; }
constexpr std::size_t kScratchTagDigits = 16;

// The scratch name a creation of this process uses: the random tag keeps it apart from any name
// a player gives a profile, and from a creation of a process that had this id before.
fs::path ScratchPath(const fs::path& path) {
    std::random_device random;
    const std::uint64_t tag = (std::uint64_t{random()} << 32) | random();
    return fs::path(fmt::format("{}.new-{}-{:0{}x}", path.native(), ::getpid(), tag, kScratchTagDigits));
}

// The process id in a scratch name (without its -journal, -wal or -shm), or nothing when the
// name does not have the form of one: PID, a dash, kScratchTagDigits lower-case hex digits.
std::optional<pid_t> ScratchOwner(std::string_view rest) {
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9 || rest.size() != dash + 1 + kScratchTagDigits) {
        return std::nullopt;
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isHex = [&](char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); };
    const std::string_view pid = rest.substr(0, dash);
    const std::string_view tag = rest.substr(dash + 1);
    if (!std::all_of(pid.begin(), pid.end(), isDigit) || !std::all_of(tag.begin(), tag.end(), isHex)) {
        return std::nullopt;
    }
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Whether a scratch database holds nothing a player could lose: empty (its creation was killed
// before the first write), marked inside as a profile not yet opened (only a creation writes
// that), or a second name of the profile itself (killed after linking it into place).
bool IsOwnScratch(const fs::path& scratch, const fs::path& profile) {
    struct stat file {};
    if (::lstat(scratch.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
        return false;
    }
    struct stat linked {};
    if (::stat(profile.c_str(), &linked) == 0 && linked.st_dev == file.st_dev && linked.st_ino == file.st_ino) {
        return true;
    }
    if (file.st_size == 0) {
        return true;
    }
    std::ifstream in(scratch, std::ios::binary);
    std::array<unsigned char, 72> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    return in.gcount() == static_cast<std::streamsize>(header.size()) &&
           BigEndian32(&header[60]) == static_cast<std::uint32_t>(SqlitePrefsStore::kUnopenedVersion) &&
           BigEndian32(&header[68]) == static_cast<std::uint32_t>(SqlitePrefsStore::kApplicationId);
}

// A creation killed part way leaves its scratch files. The next start removes those of processes
// that are gone, and only those it can tell are scratch (IsOwnScratch): never a file a player
// named, nor a profile. A live process may still be creating, and its scratch is its own.
void RemoveLeftoverScratch(const fs::path& path) {
    const fs::path folder = FolderOf(path);
    const std::string prefix = ScratchPrefix(path);
    std::error_code error;
    std::vector<fs::path> scratches;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().native();
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::optional<pid_t> pid = ScratchOwner(std::string_view(name).substr(prefix.size()));
        if (pid && *pid > 0 && *pid != ::getpid() && ::kill(*pid, 0) != 0 && errno == ESRCH) {
            scratches.push_back(it->path());
        }
    }
    for (const fs::path& scratch : scratches) {
        if (!IsOwnScratch(scratch, path)) {
            continue;
        }
        // The database last: its files beside it never outlive it, so none is ever left alone.
        for (const char* suffix : {"-journal", "-wal", "-shm", ""}) {
            fs::remove(fs::path(scratch.native() + suffix), error);
        }
    }
}

bool Exists(const fs::path& path) {
    std::error_code error;
    const bool exists = fs::exists(fs::symlink_status(path, error));
    if (error && error != std::errc::no_such_file_or_directory) {
        throw PrefsError(PrefsError::Kind::Unavailable,
                         fmt::format("cannot reach profile ({}): {}", Reason(error), path.native()));
    }
    return exists;
}

// Checks the 100-byte database header before SQLite touches the file: SQLite would roll back a
// foreign file's hot journal or checkpoint its log, and a file that is not ours must stay as found.
// Our header fields never change after creation, so the main file's copy of them is current.
std::optional<std::string> HeaderProblem(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw PrefsError(PrefsError::Kind::Unavailable, fmt::format("cannot read profile: {}", path.native()));
    }
    std::array<unsigned char, 100> header{};
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    const auto got = static_cast<std::size_t>(file.gcount());
    if (got < header.size()) {
        return fmt::format("only {} bytes long, too short for a database", got);
    }
    constexpr std::string_view kMagic{"SQLite format 3\0", 16};
    if (std::string_view(reinterpret_cast<const char*>(header.data()), kMagic.size()) != kMagic) {
        return "not an SQLite database";
    }
    const unsigned pageSize = (unsigned{header[16]} << 8) | header[17];
    const bool validPageSize =
        pageSize == 1 || (pageSize >= 512 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0);
    if (!validPageSize) {
        return fmt::format("invalid page size {} in its header", pageSize);
    }
    const std::uint32_t applicationId = BigEndian32(&header[68]);
    if (applicationId != static_cast<std::uint32_t>(SqlitePrefsStore::kApplicationId)) {
        return fmt::format("a database of another application (application_id {:#x})",
                           applicationId);
    }
    if (header[18] != 2 || header[19] != 2) {
        return "not in write-ahead-log mode, as every profile of ours is";
    }
    const std::uint32_t version = BigEndian32(&header[60]);
    if (version != static_cast<std::uint32_t>(SqlitePrefsStore::kFormatVersion) &&
        version != static_cast<std::uint32_t>(SqlitePrefsStore::kFirstFormatVersion) &&
        version != static_cast<std::uint32_t>(SqlitePrefsStore::kUnopenedVersion)) {
        return fmt::format("unknown profile format version {}", version);
    }
    return std::nullopt;
}

bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsLockCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Turns a failed call during open into the matching error.
[[noreturn]] void ThrowOpenError(sqlite3* db, int code, const fs::path& path, std::string_view step) {
    if (IsLockCode(code)) {
        throw PrefsError(PrefsError::Kind::InUse,
                         fmt::format("profile is open in another instance: {}", path.native()));
    }
    const std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (IsDamageCode(code)) {
        throw DamageFound{fmt::format("{}: {}", step, detail)};
    }
    throw PrefsError(PrefsError::Kind::Unavailable,
                     fmt::format("cannot open profile ({}: {}): {}", step, detail, path.native()));
}

Statement Prepare(sqlite3* db, const fs::path& path, std::string_view sql,
                  unsigned flags = 0) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags,
                                      &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        ThrowOpenError(db, rc, path, sql);
    }
    return Statement(statement);
}

void Execute(sqlite3* db, const fs::path& path, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        ThrowOpenError(db, rc, path, sql);
    }
}

// Runs a statement that yields one text row and returns that text.
std::string QueryText(sqlite3* db, const fs::path& path, std::string_view sql) {
    const Statement statement = Prepare(db, path, sql);
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) {
        ThrowOpenError(db, rc == SQLITE_DONE ? SQLITE_ERROR : rc, path, sql);
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return text != nullptr ? std::string(text) : std::string();
}

void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// SQLite's write-ahead-log hook: called after every commit with the frames now in the log.
int CountLogFrames(void* frames, sqlite3*, const char*, int count) {
    *static_cast<int*>(frames) = count;
    return SQLITE_OK;
}

// How often a start waiting for another instance's hold on the profile tries again.
constexpr std::chrono::milliseconds kLockRetry{5};

// The hold of one process on a profile: an exclusive flock() on the database file, taken
// before SQLite reads a byte of it. SQLite's own lock cannot be the first: two starts that read
// at the same moment both hold its shared lock, each waits for the other's to go before it may
// write, and both give up. The kernel gives a flock() to exactly one of them. Returns the
// descriptor that holds it, -1 where the file cannot be opened or locked at all (SQLite's open
// then reports why, and its lock alone guards the file); throws InUse when another instance
// keeps it beyond `wait`. The descriptor must stay open until SQLite has closed the file:
// closing any descriptor of a file drops every POSIX lock the process has on it, SQLite's too.
int HoldProfile(const fs::path& path, std::chrono::milliseconds wait) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            // A file system without flock(): SQLite's lock is all there is.
            ::close(fd);
            return -1;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            throw PrefsError(PrefsError::Kind::InUse, fmt::format("profile is open in another instance: {}", path.native()));
        }
        std::this_thread::sleep_for(kLockRetry);
    }
    return fd;
}

void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Builds a complete, empty profile beside path and then links it into place, so that a process
// killed while creating leaves either no profile or a whole one, never a half-made file that the
// next start would have to call damaged.
void CreateProfile(const fs::path& path, const SqlitePrefsStore::Options& options) {
    const auto fail = [&path](std::string_view why) -> void {
        throw PrefsError(PrefsError::Kind::Unavailable,
                         fmt::format("cannot create profile ({}): {}", why, path.native()));
    };
    std::error_code error;
    const fs::path folder = FolderOf(path);
    fs::create_directories(folder, error);
    if (error) {
        fail(Reason(error));
    }
    if (const std::optional<std::string> why = Refusal(folder, W_OK | X_OK)) {
        fail(*why + " on its folder " + folder.native());
    }
    const fs::path scratch = ScratchPath(path);
    const auto removeScratch = [&scratch] {
        RemoveQuietly(fs::path(scratch.native() + "-journal"));
        RemoveQuietly(WalPath(scratch));
        RemoveQuietly(scratch);
    };
    removeScratch();

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(scratch.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                             options.vfs.empty() ? nullptr : options.vfs.c_str());
    std::string journalMode;
    std::string logFailure;  // why switching the new file to a write-ahead log threw
    if (rc == SQLITE_OK) {
        const std::string setup = fmt::format(
            "BEGIN; PRAGMA application_id = {}; PRAGMA user_version = {}; {}; COMMIT;",
            SqlitePrefsStore::kApplicationId, SqlitePrefsStore::kUnopenedVersion, kSchema);
        rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        try {
            journalMode = QueryText(db, scratch, "PRAGMA journal_mode = WAL");
        } catch (const DamageFound& damage) {
            rc = SQLITE_ERROR;
            logFailure = damage.problem;
        } catch (const std::exception& error) {
            rc = SQLITE_ERROR;
            logFailure = error.what();
        }
    }
    const std::string detail = !logFailure.empty() ? "switching to a write-ahead log failed: " + logFailure
                               : db != nullptr     ? std::string(sqlite3_errmsg(db))
                                                   : std::string(sqlite3_errstr(rc));
    // Closing checkpoints the log into the file and removes it. A storage that fails part way
    // can leave a file SQLite reported nothing wrong with (the switch to the log said "wal", the
    // close succeeded) whose header never took the change: the file is read back before it
    // becomes the profile, since the next open would call it damaged.
    const int closed = sqlite3_close(db);
    std::optional<std::string> unfinished;
    if (rc == SQLITE_OK && journalMode == "wal" && closed == SQLITE_OK) {
        std::error_code logError;
        if (fs::exists(WalPath(scratch), logError) || logError) {
            unfinished = "its log was not folded in";
        } else {
            try {
                unfinished = HeaderProblem(scratch);
            } catch (const PrefsError& error) {
                unfinished = error.what();
            }
        }
    }
    if (rc != SQLITE_OK || journalMode != "wal" || closed != SQLITE_OK || unfinished) {
        removeScratch();
        fail(rc != SQLITE_OK         ? detail
             : journalMode != "wal"  ? "the file system does not support a write-ahead log"
             : closed != SQLITE_OK   ? std::string(sqlite3_errstr(closed))
                                     : "the new file came out incomplete: " + *unfinished);
    }

    // link() never replaces: if another instance created the profile meanwhile, theirs stays.
    if (::link(scratch.c_str(), path.c_str()) != 0) {
        const int linkError = errno;
        if (linkError != EEXIST) {
            // Some file systems have no hard links; nothing was there a moment ago.
            fs::rename(scratch, path, error);
            if (error) {
                removeScratch();
                fail(Reason(error));
            }
        }
    }
    removeScratch();
    SyncDirectory(folder);
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const fs::path& path) {
    return Open(path, Options{});
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const fs::path& path, Options options) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path, std::move(options)));
    RemoveLeftoverScratch(path);
    if (!Exists(path)) {
        if (Exists(WalPath(path))) {
            throw PrefsError(PrefsError::Kind::Damaged,
                             fmt::format("profile is damaged (its write-ahead log {} exists without "
                                         "the database; move the log away to start a new profile): {}",
                                         WalPath(path).native(), path.native()));
        }
        CreateProfile(path, store->options_);
    }
    store->lockFd_ = HoldProfile(path, store->options_.busyTimeout);
    store->OpenExisting();
    return store;
}

SqlitePrefsStore::SqlitePrefsStore(fs::path path, Options options)
    : path_(std::move(path)), options_(std::move(options)), values_(options_.log) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (syncer_ != nullptr) {
        // Closing leaves nothing to a power cut. Commit() logs a failure itself; nothing more
        // can be done at close.
        durableWanted_ = true;
        closing_ = true;
        static_cast<void>(Commit());
    }
    // The syncer's handle on the log goes before the connection, which removes the log.
    syncer_.reset();
    CloseDatabase();
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

void SqlitePrefsStore::CloseDatabase() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &upsert_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

void SqlitePrefsStore::OpenExisting() {
    const bool walExisted = Exists(WalPath(path_));
    std::error_code error;
    if (!fs::is_regular_file(path_, error)) {
        throw PrefsError(PrefsError::Kind::Unavailable,
                         fmt::format("cannot open profile (not a regular file): {}", path_.native()));
    }
    CheckAccess(path_);
    if (const std::optional<std::string> problem = HeaderProblem(path_)) {
        SetAside(*problem, walExisted);
    }
    try {
        const int rc = sqlite3_open_v2(path_.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE,
                                       options_.vfs.empty() ? nullptr : options_.vfs.c_str());
        if (rc != SQLITE_OK) {
            ThrowOpenError(db_, rc, path_, "open");
        }
        // Until the file has passed every check, closing must not fold its log into it.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db_, static_cast<int>(options_.busyTimeout.count()));
        const bool withoutChecksums = Validate();
        Load(!withoutChecksums);
        if (withoutChecksums) {
            AddChecksums();
        }
        // A commit ends once the log is written; LogSyncer brings it to lasting storage.
        Execute(db_, path_, "PRAGMA synchronous = NORMAL");
        // Checkpoints are placed by the store (FoldLog): SQLite's own would make an ordinary
        // commit wait for the disk. The hook counts the log's frames instead.
        Execute(db_, path_, "PRAGMA wal_autocheckpoint = 0");
        sqlite3_wal_hook(db_, CountLogFrames, &logFrames_);
        // Takes the write lock now, so a second instance is turned away at its open, not at its
        // first commit.
        Execute(db_, path_, "BEGIN IMMEDIATE; COMMIT");
        begin_ = Prepare(db_, path_, "BEGIN IMMEDIATE", SQLITE_PREPARE_PERSISTENT).release();
        commit_ = Prepare(db_, path_, "COMMIT", SQLITE_PREPARE_PERSISTENT).release();
        upsert_ = Prepare(db_, path_, kUpsert, SQLITE_PREPARE_PERSISTENT).release();
        // A profile's first open takes away its mark of a creation's scratch before the log is
        // folded in, so that the file itself says so at once: the scratch clean-up reads the mark
        // from the file, not through the log (IsOwnScratch).
        if (QueryText(db_, path_, "PRAGMA user_version") == std::to_string(kUnopenedVersion)) {
            Execute(db_, path_, fmt::format("PRAGMA user_version = {}", kFormatVersion).c_str());
        }
        // Folds in what an earlier session left in the log, then writes the log once (a value it
        // holds already): the first write of a log syncs its header, and that wait belongs to
        // the open, not to the first frame. A disk that refuses either is met, and reported, by
        // the first commit; the profile opens all the same, as it reads.
        FoldLog();
        sqlite3_exec(db_, fmt::format("PRAGMA user_version = {}", kFormatVersion).c_str(), nullptr, nullptr, nullptr);
    } catch (const DamageFound& damage) {
        CloseDatabase();
        // Reading a WAL database opens its log; one we created empty is ours to remove.
        if (!walExisted && fs::file_size(WalPath(path_), error) == 0 && !error) {
            RemoveQuietly(WalPath(path_));
        }
        SetAside(damage.problem, walExisted);
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // The log may have been made by this open: its name must survive a power cut before a sync
    // of its contents can count.
    SyncDirectory(FolderOf(path_));
    syncer_ = options_.lasting != nullptr
                  ? std::make_unique<LogSyncer>(options_.lasting, options_.syncDelay)
                  : std::make_unique<LogSyncer>(WalPath(path_), options_.vfs, options_.syncDelay);
}

bool SqlitePrefsStore::Validate() {
    // Exclusive mode keeps the log's index in this process's memory and holds the file lock from
    // the first read on, which the journal_mode query below is.
    Execute(db_, path_, "PRAGMA locking_mode = EXCLUSIVE");
    if (QueryText(db_, path_, "PRAGMA journal_mode = WAL") != "wal") {
        throw PrefsError(
            PrefsError::Kind::Unavailable,
            fmt::format("cannot open profile (no write-ahead log possible): {}", path_.native()));
    }
    if (std::string check = QueryText(db_, path_, "PRAGMA quick_check"); check != "ok") {
        // The report spans lines; the message is kept to one.
        std::replace(check.begin(), check.end(), '\n', ' ');
        throw DamageFound{fmt::format("failed its integrity check: {:.{}}", check, kMaxReportLength)};
    }
    {
        const Statement schema = Prepare(db_, path_, "SELECT type, name, sql FROM sqlite_schema");
        int rows = 0;
        bool ours = false;
        bool first = false;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 0));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 1));
            const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 2));
            ++rows;
            const bool prefsTable = type != nullptr && name != nullptr && sql != nullptr &&
                                    std::string_view(type) == "table" && std::string_view(name) == "prefs";
            ours = prefsTable && std::string_view(sql) == kSchema;
            first = prefsTable && std::string_view(sql) == kFirstSchema;
        }
        if (rc != SQLITE_DONE) {
            ThrowOpenError(db_, rc, path_, "reading the schema");
        }
        if (rows != 1 || (!ours && !first)) {
            throw DamageFound{"its tables are not those of a profile"};
        }
        // The header was checked before opening; the log could still have changed these.
        const std::string version = QueryText(db_, path_, "PRAGMA user_version");
        if (QueryText(db_, path_, "PRAGMA application_id") != std::to_string(kApplicationId) ||
            (first ? version != std::to_string(kFirstFormatVersion)
                   : version != std::to_string(kFormatVersion) && version != std::to_string(kUnopenedVersion))) {
            throw DamageFound{"its application id or format version changed"};
        }
        return first;
    }
}

void SqlitePrefsStore::Load(bool withChecksums) {
    const Statement rows =
        Prepare(db_, path_, withChecksums ? "SELECT key, kind, value, sum FROM prefs" : "SELECT key, kind, value FROM prefs");
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        // A key is stored as text; read as text whatever it is, a blob of the same bytes would
        // pass its checksum.
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT || sqlite3_column_type(rows.get(), 1) != SQLITE_INTEGER) {
            throw DamageFound{"a row whose key or kind is of the wrong type"};
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        const std::string_view key(keyText != nullptr ? keyText : "",
                                   static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)));
        const sqlite3_int64 kind = sqlite3_column_int64(rows.get(), 1);
        const int type = sqlite3_column_type(rows.get(), 2);
        bool valid = false;
        std::uint64_t bits = 0;
        if (kind == kKindInt && type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(rows.get(), 2);
            bits = IntBits(value);
            valid = value >= INT_MIN && value <= INT_MAX;
            if (valid) {
                values_.Store(key, static_cast<int>(value));
            }
        } else if (kind == kKindFloat && type == SQLITE_FLOAT) {
            const double stored = sqlite3_column_double(rows.get(), 2);
            bits = FloatBits(stored);
            const auto value = static_cast<float>(stored);
            valid = std::isfinite(value);
            if (valid) {
                values_.Store(key, value);
            }
        }
        if (!valid) {
            throw DamageFound{fmt::format("invalid value under key \"{}\"", key)};
        }
        if (withChecksums && (sqlite3_column_type(rows.get(), 3) != SQLITE_INTEGER ||
                              sqlite3_column_int64(rows.get(), 3) != RowChecksum(key, static_cast<int>(kind), bits))) {
            throw DamageFound{fmt::format("the row under key \"{}\" does not match its checksum", key)};
        }
    }
    if (rc != SQLITE_DONE) {
        ThrowOpenError(db_, rc, path_, "reading the profile");
    }
    // What was just read is on disk already.
    static_cast<void>(values_.Commit());
}

void SqlitePrefsStore::AddChecksums() {
    // One transaction: a kill part way leaves the first-version profile as it was, and the next
    // open does this again. The values were read and checked by Load() just before.
    Execute(db_, path_, "BEGIN IMMEDIATE");
    try {
        Execute(db_, path_, kAddChecksumColumn);
        // Every row written again as a commit writes it: the value as the game keeps it, with
        // its checksum.
        const Statement upsert = Prepare(db_, path_, kUpsert);
        for (const auto& [key, value] : values_.Values()) {
            BindRow(upsert.get(), key, value);
            if (const int rc = sqlite3_step(upsert.get()); rc != SQLITE_DONE) {
                ThrowOpenError(db_, rc, path_, "adding the rows' checksums");
            }
            sqlite3_reset(upsert.get());
        }
        Execute(db_, path_, fmt::format("PRAGMA user_version = {}", kFormatVersion).c_str());
        Execute(db_, path_, "COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqlitePrefsStore::SetAside(const std::string& problem, bool walExisted) {
    const fs::path wal = WalPath(path_);
    std::string kept = "no copy could be kept";
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const fs::path copy(fmt::format("{}.damaged-{}", path_.native(), n));
        const fs::path copyWal = WalPath(copy);
        if (Exists(copy) || Exists(copyWal)) {
            continue;
        }
        std::error_code error;
        // copy_options::none refuses to overwrite, should another copy appear meanwhile.
        fs::copy_file(path_, copy, fs::copy_options::none, error);
        if (error == std::errc::file_exists) {
            continue;
        }
        if (!error && walExisted) {
            fs::copy_file(wal, copyWal, fs::copy_options::none, error);
        }
        kept = error ? fmt::format("no copy could be kept: {}", error.message())
                     : fmt::format("a copy was kept at {}", copy.native());
        break;
    }
    throw PrefsError(PrefsError::Kind::Damaged,
                     fmt::format("profile is damaged ({}): {}; it was left as found and {}", problem,
                                 path_.native(), kept));
}

int SqlitePrefsStore::GetInt(std::string_view key, int defaultValue) const {
    return values_.GetInt(key, defaultValue);
}

float SqlitePrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    return values_.GetFloat(key, defaultValue);
}

void SqlitePrefsStore::SetInt(std::string_view key, int value) {
    if (values_.Store(key, value)) {
        MarkPending(key);
    }
}

void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
    if (values_.Store(key, value)) {
        MarkPending(key);
    }
}

bool SqlitePrefsStore::HasPendingWrites() const {
    return !pending_.empty() || durableWanted_ || (syncer_ != nullptr && syncer_->HasFailed());
}

void SqlitePrefsStore::MarkPending(std::string_view key) {
    const MemoryPrefsStore::Map::value_type* entry = values_.FindEntry(key);
    if (std::find(pending_.begin(), pending_.end(), entry) == pending_.end()) {
        pending_.push_back(entry);
    }
}

bool SqlitePrefsStore::Commit() {
    std::string backgroundFailure;
    const bool redo = syncer_ != nullptr && syncer_->TakeFailure(backgroundFailure);
    durableWanted_ = durableWanted_ || redo;
    if (pending_.empty() && !durableWanted_) {
        return true;
    }
    // Folded before the transaction, so that the log's restart after it (which syncs the log's
    // header) falls in this commit, which waits anyway, and not in the next ordinary one.
    if (logFrames_ >= (durableWanted_ ? kCheckpointFrames : kMostLogFrames)) {
        FoldLog();
    }
    if (!pending_.empty()) {
        if (!WritePending()) {
            return false;
        }
        syncer_->Committed();
    }
    if (durableWanted_) {
        std::string reason;
        if (!syncer_->SyncNow(reason)) {
            // The transaction is in the log but may not survive a power cut: its writes stay
            // pending and are written again, and synced, with the next commit.
            Log(fmt::format("profile commit failed (sync: {}); {} writes {}: {}", reason, pending_.size(),
                            PendingFate(), path_.native()));
            return false;
        }
    }
    if (redo) {
        Log(fmt::format("profile sync failed in the background ({}); synced again at the next commit: {}",
                        backgroundFailure, path_.native()));
    }
    durableWanted_ = false;
    pending_.clear();
    static_cast<void>(values_.Commit());
    return true;
}

const char* SqlitePrefsStore::PendingFate() const {
    // At the close there is no next commit: saying they are kept would be a lie.
    return closing_ ? "lost as the profile closed" : "kept for the next commit";
}

void SqlitePrefsStore::FoldLog() {
    int logged = 0;
    int folded = 0;
    // A failed checkpoint loses nothing (the log keeps every frame) and is tried again at the
    // next durable commit; a failing disk shows in the sync that follows.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &folded) == SQLITE_OK &&
        folded == logged) {
        logFrames_ = 0;
    }
}

bool SqlitePrefsStore::WritePending() {
    const auto fail = [this](std::string_view step) {
        const std::string detail = sqlite3_errmsg(db_);
        for (sqlite3_stmt* statement : {begin_, commit_, upsert_}) sqlite3_reset(statement);
        // A failed COMMIT may have ended the transaction already.
        if (sqlite3_get_autocommit(db_) == 0) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        Log(fmt::format("profile commit failed ({}: {}); {} writes {}: {}", step, detail, pending_.size(),
                        PendingFate(), path_.native()));
        return false;
    };
    // Runs a statement that returns no rows and readies it for the next time.
    const auto stepOnce = [](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    };
    if (!stepOnce(begin_)) {
        return fail("begin");
    }
    for (const MemoryPrefsStore::Map::value_type* entry : pending_) {
        BindRow(upsert_, entry->first, entry->second);
        if (!stepOnce(upsert_)) {
            return fail("write");
        }
    }
    if (!stepOnce(commit_)) {
        return fail("commit");
    }
    return true;
}

void SqlitePrefsStore::Log(std::string_view line) const {
    if (options_.log) {
        options_.log(line);
    }
}

}  // namespace platform
