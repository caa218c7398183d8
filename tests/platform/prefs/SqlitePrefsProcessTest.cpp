// The profile as other processes see it: after a kill, and while it is held by another instance.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "TestFiles.h"
#include "platform/prefs/PrefsError.h"
#include "platform/prefs/SqlitePrefsStore.h"

namespace platform {
namespace {

// Bounds a child's life should the parent die and not kill it.
constexpr unsigned kChildAlarmSeconds = 30;

// A forked process that runs body(reportFd, commandFd). It reports integers to the parent through
// one pipe and reads commands from another (a closed command pipe means "finish").
class Child {
public:
    explicit Child(const std::function<void(int reportFd, int commandFd)>& body) {
        int reports[2];
        int commands[2];
        if (::pipe(reports) != 0 || ::pipe(commands) != 0) {
            throw std::runtime_error("pipe failed");
        }
        pid_ = ::fork();
        if (pid_ < 0) {
            throw std::runtime_error("fork failed");
        }
        if (pid_ == 0) {
            ::close(reports[0]);
            ::close(commands[1]);
            ::alarm(kChildAlarmSeconds);
            int status = 0;
            try {
                body(reports[1], commands[0]);
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        ::close(reports[1]);
        ::close(commands[0]);
        reportFd_ = reports[0];
        commandFd_ = commands[1];
    }

    ~Child() {
        Kill();
        ::close(reportFd_);
        CloseCommands();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    static void Report(int fd, int value) {
        if (::write(fd, &value, sizeof value) != sizeof value) {
            ::_exit(2);
        }
    }

    // The next reported value, or -1 when the child has gone without reporting.
    int ReadReport() const {
        int value = -1;
        return ::read(reportFd_, &value, sizeof value) == sizeof value ? value : -1;
    }

    void Kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }

    void CloseCommands() {
        if (commandFd_ >= 0) {
            ::close(commandFd_);
            commandFd_ = -1;
        }
    }

    // The exit status, or -1 when the child did not exit normally.
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int reportFd_ = -1;
    int commandFd_ = -1;
};

class SqlitePrefsProcessTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    std::filesystem::path path = dir / "profile.db";
};

TEST_F(SqlitePrefsProcessTest, AKilledGameKeepsItsLastCommittedFrameWhole) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> lifetimeMs(1, 60);
    int committed = 0;
    for (int round = 0; round < 12; ++round) {
        Child child([this](int reportFd, int) {
            auto store = SqlitePrefsStore::Open(path);
            for (int frame = store->GetInt("frame") + 1;; ++frame) {
                // A frame's writes are spread over several keys that must agree.
                store->SetInt("a", frame);
                store->SetFloat("half", static_cast<float>(frame) * 0.5f);
                store->SetInt("b", frame);
                store->SetInt("c", frame);
                store->SetInt("sum", 3 * frame);
                store->SetInt("frame", frame);
                if (store->Commit()) {
                    Child::Report(reportFd, frame);
                }
            }
        });
        int lastReported = committed;
        // Even rounds may kill the child while it opens the profile; odd ones wait for its first
        // frame, so that frames are committed however slow the machine.
        if (round % 2 == 1) {
            lastReported = child.ReadReport();
            ASSERT_GT(lastReported, committed) << "round " << round;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(lifetimeMs(random)));
        child.Kill();
        for (int frame = child.ReadReport(); frame >= 0; frame = child.ReadReport()) {
            lastReported = frame;
        }

        auto store = SqlitePrefsStore::Open(path);
        const int frame = store->GetInt("frame");
        EXPECT_EQ(store->GetInt("a"), frame) << "round " << round;
        EXPECT_EQ(store->GetInt("b"), frame) << "round " << round;
        EXPECT_EQ(store->GetInt("c"), frame) << "round " << round;
        EXPECT_EQ(store->GetInt("sum"), 3 * frame) << "round " << round;
        EXPECT_EQ(store->GetFloat("half"), static_cast<float>(frame) * 0.5f) << "round " << round;
        // The frame being committed at the kill may have landed without being reported.
        EXPECT_GE(frame, lastReported) << "round " << round;
        EXPECT_LE(frame, lastReported + 1) << "round " << round;
        committed = frame;
    }
}

TEST_F(SqlitePrefsProcessTest, WritesNotYetCommittedDieWithTheProcess) {
    {
        Child child([this](int reportFd, int) {
            auto store = SqlitePrefsStore::Open(path);
            store->SetInt("Cash", 200);
            if (!store->Commit()) {
                ::_exit(1);
            }
            store->SetInt("Cash", 999);
            store->SetInt("Medal", 5);
            Child::Report(reportFd, 1);
            ::pause();
        });
        ASSERT_EQ(child.ReadReport(), 1);
    }
    auto store = SqlitePrefsStore::Open(path);
    EXPECT_EQ(store->GetInt("Cash"), 200);
    EXPECT_EQ(store->GetInt("Medal", -1), -1);
}

TEST_F(SqlitePrefsProcessTest, ASecondInstanceIsTurnedAwayAndChangesNothing) {
    Child first([this](int reportFd, int commandFd) {
        auto store = SqlitePrefsStore::Open(path);
        store->SetInt("Cash", 200);
        if (!store->Commit()) {
            ::_exit(1);
        }
        store->SetInt("Medal", 5);
        Child::Report(reportFd, 1);
        char command = 0;
        while (::read(commandFd, &command, 1) > 0) {
        }
    });
    ASSERT_EQ(first.ReadReport(), 1);

    const auto before = testing::Snapshot(dir.Path());
    try {
        auto second = SqlitePrefsStore::Open(path);
        ADD_FAILURE() << "a second instance opened the profile";
    } catch (const PrefsError& error) {
        EXPECT_EQ(error.GetKind(), PrefsError::Kind::InUse);
        EXPECT_EQ(std::string(error.what()), "profile is open in another instance: " + path.string());
    }
    EXPECT_EQ(testing::Snapshot(dir.Path()), before);

    first.CloseCommands();
    EXPECT_EQ(first.Wait(), 0);
    auto store = SqlitePrefsStore::Open(path);
    EXPECT_EQ(store->GetInt("Cash"), 200);
    EXPECT_EQ(store->GetInt("Medal"), 5) << "the first instance's clean close committed it";
}

TEST_F(SqlitePrefsProcessTest, AForeignDatabaseLeftMidTransactionIsNotRolledBack) {
    // Another program died inside a transaction, leaving a hot journal that any SQLite reader
    // would play back into the file.
    {
        Child other([this](int reportFd, int) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            sqlite3_exec(db,
                         "PRAGMA cache_size = 1; CREATE TABLE t(x); BEGIN;"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                         " INSERT INTO t SELECT randomblob(1000) FROM n;",
                         nullptr, nullptr, nullptr);
            Child::Report(reportFd, 1);
            ::pause();
        });
        ASSERT_EQ(other.ReadReport(), 1);
    }
    ASSERT_TRUE(std::filesystem::exists(dir / "profile.db-journal"));
    const auto before = testing::Snapshot(dir.Path());

    try {
        auto store = SqlitePrefsStore::Open(path);
        ADD_FAILURE() << "a foreign database opened as a profile";
    } catch (const PrefsError& error) {
        EXPECT_EQ(error.GetKind(), PrefsError::Kind::Damaged) << error.what();
    }
    auto after = testing::Snapshot(dir.Path());
    after.erase("profile.db.damaged-1");
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace platform
