// The files around a profile: what an interrupted creation leaves, and a profile or folder the
// player may not write to.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "ChildProcess.h"
#include "TestFiles.h"
#include "WrappingVfs.h"
#include "platform/prefs/PrefsError.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/ScratchDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::Child;
using testing::WriteBytes;

// A set, because directory_iterator gives entries in no fixed order; it does not descend into
// subfolders, so a folder would count by its own name alone.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The id of a process that has ended.
pid_t GonePid() {
    // The body returns at once, and Wait holds the caller until the child has ended, so the number
    // handed back belongs to no running process unless the system gives it out again.
    Child child([](int, int) {});
    const pid_t pid = child.Pid();
    (void)child.Wait();
    return pid;
}

// A file as a creation's scratch would hold it: an SQLite database with our application id,
// marked as a profile not yet opened.
void WriteMarkedScratch(const fs::path& path) {
    fs::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string setup = "PRAGMA application_id = " + std::to_string(SqlitePrefsStore::kApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(SqlitePrefsStore::kUnopenedVersion) +
                              "; CREATE TABLE t(x);";
    EXPECT_EQ(sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A profile a game was killed in, its log beside it.
void WriteKilledProfile(const fs::path& path) {
    Child child([&path](int reportFd, int) {
        auto store = SqlitePrefsStore::Open(path);
        store->SetInt("Cash", 700);
        Child::Report(reportFd, store->Commit() ? 1 : 0);
        ::pause();
    });
    ASSERT_EQ(child.ReadReport(), 1);
    child.Kill();
    ASSERT_TRUE(fs::exists(path.native() + "-wal"));
}

// The start removes the scratch of a creation whose process is gone, when the file holds
// nothing (empty) or is marked as a creation's; everything else with a name alike stays.
TEST(ProfileFiles, ScratchFilesOfAnInterruptedCreationGoAtTheNextStart) {
    testsupport::ScratchDir dir("prefs");
    const fs::path path = dir / "profile.db";
    const std::string gone = "profile.db.new-" + std::to_string(GonePid());
    const std::string living = "profile.db.new-" + std::to_string(::getppid());
    enum class Holds { Nothing, Mark, OtherBytes };
    struct File {
        std::string name;
        Holds holds;
        bool removed;
    };
    const File files[] = {
        {gone + "-00000000000000aa", Holds::Nothing, true},
        {gone + "-00000000000000aa-journal", Holds::OtherBytes, true},
        {gone + "-0123456789abcdef", Holds::Mark, true},
        {gone + "-0123456789abcdef-wal", Holds::OtherBytes, true},
        {gone + "-fedcba9876543210", Holds::OtherBytes, false},  // not marked: not ours
        {gone + "-fedcba9876543210-wal", Holds::OtherBytes, false},
        {living + "-0123456789abcdef", Holds::Mark, false},  // its creation may be under way
        {gone + "-0123456789ABCDEF", Holds::Mark, false},   // not the form of a tag
        {gone + "-0123456789abcde", Holds::Mark, false},
        {gone, Holds::Mark, false},
        {"profile.db.new-notes", Holds::Mark, false},
        {"other.db.new-" + std::to_string(GonePid()) + "-0123456789abcdef", Holds::Mark, false},  // another profile's
    };
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "creating the profile" : "opening it");
        for (const File& file : files) {
            if (file.holds == Holds::Mark) {
                WriteMarkedScratch(dir / file.name);
            } else {
                WriteBytes(dir / file.name, file.holds == Holds::Nothing ? "" : "scratch");
            }
        }
        (void)SqlitePrefsStore::Open(path);
        for (const File& file : files) {
            EXPECT_EQ(fs::exists(dir / file.name), !file.removed) << file.name;
        }
    }
}

// A profile a player named like the scratch of another (p.db.new-999999, p.db.new-PID-TAG),
// with its log, is never taken by the start of that other.
TEST(ProfileFiles, AProfileNamedLikeTheScratchOfAnotherIsNeverRemoved) {
    testsupport::ScratchDir dir("prefs");
    const fs::path path = dir / "p.db";
    for (const std::string& name : {std::string("p.db.new-999999"), "p.db.new-" + std::to_string(GonePid()) + "-0123456789abcdef"}) {
        SCOPED_TRACE(name);
        WriteKilledProfile(dir / name);
        auto before = testing::Snapshot(dir.Path());
        (void)SqlitePrefsStore::Open(path);
        auto after = testing::Snapshot(dir.Path());
        before.erase("p.db");
        after.erase("p.db");
        EXPECT_EQ(after, before);
        EXPECT_EQ(SqlitePrefsStore::Open(dir / name)->GetInt("Cash"), 700);
    }
}

// A VFS that stops its process at its Nth file call (an open, a read, a write, a sync, a
// deletion), for the test to kill it there.
class StopVfs final : public testing::WrappingVfs {
public:
    static constexpr int kStopped = 1;
    StopVfs(int stopAt, int reportFd) : WrappingVfs(Name()), stopAt_(stopAt), reportFd_(reportFd) {}
    [[nodiscard]] static const char* Name() { return "fpsgame-stop"; }

private:
    int Admit(Call) override {
        Step();
        return SQLITE_OK;
    }
    void Opened(const std::string&, bool) override { Step(); }
    void Deleted(const std::string&) override { Step(); }
    void Step() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (calls_++ == stopAt_) {
            Child::Report(reportFd_, kStopped);
            ::pause();
        }
    }

    std::mutex mutex_;
    int stopAt_;
    int reportFd_;
    int calls_ = 0;
};

// A creation killed at each of its file calls in turn: the next start gets a working profile,
// and no scratch file is left of it.
TEST(ProfileFiles, ACreationKilledAtAnyStepLeavesNoScratchAfterTheNextStart) {
    testsupport::ScratchDir dir("prefs");
    constexpr int kDone = 2;
    int leftovers = 0;
    for (int stopAt = 0;; ++stopAt) {
        ASSERT_LT(stopAt, 1000) << "the creation never ended";
        SCOPED_TRACE("killed at file call " + std::to_string(stopAt));
        const fs::path folder = dir / std::to_string(stopAt);
        fs::create_directories(folder);
        const fs::path path = folder / "profile.db";
        Child child([&](int reportFd, int) {
            StopVfs vfs(stopAt, reportFd);
            SqlitePrefsStore::Options options;
            options.vfs = StopVfs::Name();
            (void)SqlitePrefsStore::Open(path, options);
            Child::Report(reportFd, kDone);
        });
        const int report = child.ReadReport();
        child.Kill();
        if (report == kDone) break;
        ASSERT_EQ(report, StopVfs::kStopped);
        const auto scratch = [&] {
            const std::set<std::string> names = Names(folder);
            return std::count_if(names.begin(), names.end(),
                                 [](const std::string& name) { return name.find(".new-") != std::string::npos; });
        };
        leftovers += scratch() > 0 ? 1 : 0;
        auto store = SqlitePrefsStore::Open(path);
        EXPECT_EQ(scratch(), 0) << ::testing::PrintToString(Names(folder));
        EXPECT_TRUE(store->Rows().empty());
        store->SetInt("Cash", 200);
        EXPECT_TRUE(store->Commit());
    }
    EXPECT_GT(leftovers, 0) << "no kill left a scratch file to clear";
}

// Opens the profile in a child process as a user without the rights the test took away (root
// may write anywhere, so a root test runs the child as nobody). Returns the error's message.
std::string OpenUnprivileged(const fs::path& path) {
    Child child([&path](int reportFd, int) {
        std::string message = "opened";
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. A test run by an ordinary user skips both calls and keeps its own identity.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            message = "cannot drop root";
        } else {
            try {
                (void)SqlitePrefsStore::Open(path);
            } catch (const std::exception& error) {
                message = error.what();
            }
        }
        // Both "opened" and "cannot drop root" travel back as ordinary text; neither contains
        // "permission denied", so either one fails the test and is printed with it.
        Child::ReportText(reportFd, message);
    });
    return child.ReadText();
}

struct Refusal {
    const char* name;
    bool profileExists;
    fs::perms profile;  // of the file, when it exists
    fs::perms folder;
    friend void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }
};

class NoPermission : public ::testing::TestWithParam<Refusal> {};

TEST_P(NoPermission, IsSaidInThoseWordsWithThePath) {
    const Refusal& c = GetParam();
    testsupport::ScratchDir dir("prefs");
    const fs::path folder = dir / "profiles";
    const fs::path path = folder / "profile.db";
    fs::create_directories(folder);
    // The scratch folder itself must be reachable by the unprivileged child.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    // The profile has to be made while the folder is still writable; the rights are taken from the
    // file first and from the folder last, since a closed folder would put the file out of reach.
    if (c.profileExists) {
        (void)SqlitePrefsStore::Open(path);
        fs::permissions(path, c.profile);
    }
    fs::permissions(folder, c.folder);
    const std::string message = OpenUnprivileged(path);
    // The owner's rights come back before the checks, so that the scratch folder can be emptied
    // again whatever they find.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_NE(message.find("permission denied"), std::string::npos) << message;
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    // SQLite's own general wording must not stand in for the real reason.
    EXPECT_EQ(message.find("disk I/O error"), std::string::npos) << message;
}

// The owner loses the right to write too, which matters when the test is not run as root, for the
// child then owns the file.
constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr auto kOpenFolder = fs::perms::all;
// Files in such a folder can be reached and opened, but none can be added. A profile that is
// itself writable still fails here, as its log cannot be created beside it.
constexpr auto kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

INSTANTIATE_TEST_SUITE_P(
    Files, NoPermission,
    ::testing::Values(Refusal{"read_only_profile", true, kReadOnly, kOpenFolder},
                      Refusal{"unreadable_profile", true, fs::perms::none, kOpenFolder},
                      Refusal{"read_only_folder", true, fs::perms::all, kReadOnlyFolder},
                      Refusal{"read_only_folder_new_profile", false, fs::perms::none, kReadOnlyFolder},
                      Refusal{"folder_closed", true, fs::perms::all, fs::perms::none}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
