// The files around a profile: what an interrupted creation leaves, and a profile or folder the
// player may not write to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "ChildProcess.h"
#include "TestFiles.h"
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

TEST(ProfileFiles, ScratchFilesOfAnInterruptedCreationGoAtTheNextStart) {
    testsupport::ScratchDir dir("prefs");
    const fs::path path = dir / "profile.db";
    const std::string gone = "profile.db.new-" + std::to_string(GonePid());
    // The parent of the test process is sure to be a running process other than the one opening
    // the profile, so its scratch file must be left alone.
    const std::string living = "profile.db.new-" + std::to_string(::getppid());
    // Three names carry the ended process's id, two of them with the suffixes SQLite gives its
    // side files, and must go. The other three must stay: a living owner, a suffix that is no
    // number, and a different profile's name.
    for (const std::string& name : {gone, gone + "-journal", gone + "-wal", living, std::string("profile.db.new-notes"),
                                    std::string("other.db.new-1")}) {
        WriteBytes(dir / name, "scratch");
    }
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "creating the profile" : "opening it");
        (void)SqlitePrefsStore::Open(path);
        // The store returned by Open is a temporary and closes at the end of its statement, so no
        // log file of its own may show up in this set either.
        EXPECT_EQ(Names(dir.Path()),
                  (std::set<std::string>{"profile.db", living, "profile.db.new-notes", "other.db.new-1"}));
        // Planted again so that the second pass, which finds a finished profile, has something to
        // clear as well.
        WriteBytes(dir / gone, "scratch");
    }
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
