#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

namespace platform::testing {

// A forked process that runs body(reportFd, commandFd). It reports integers or text to the parent
// through one pipe and reads commands from another (a closed command pipe means "finish").
class Child {
public:
    // Bounds a child's life should the parent die and not kill it.
    static constexpr unsigned kAlarmSeconds = 30;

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
            ::alarm(kAlarmSeconds);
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

    // In the child: one integer, or text, for the parent.
    static void Report(int fd, int value) {
        if (::write(fd, &value, sizeof value) != sizeof value) {
            ::_exit(2);
        }
    }
    static void ReportText(int fd, const std::string& text) {
        if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            ::_exit(2);
        }
    }

    // The next reported value, or -1 when the child has gone without reporting.
    int ReadReport() const {
        int value = -1;
        return ::read(reportFd_, &value, sizeof value) == sizeof value ? value : -1;
    }
    // Everything the child reports until it ends, as text.
    std::string ReadText() const {
        std::string text;
        char buffer[512];
        for (ssize_t got; (got = ::read(reportFd_, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

    // The child's process id; -1 once it has been waited for.
    [[nodiscard]] pid_t Pid() const { return pid_; }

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

}  // namespace platform::testing
