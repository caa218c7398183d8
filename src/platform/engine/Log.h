#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The platform's text log: plain lines, no levels. Lines are kept so the console and tests can
// read what was written since they last looked; an optional echo sink mirrors them live.
class Log {
public:
    void Write(std::string_view line);

    // Lines written since the previous call; the kept lines are cleared.
    std::vector<std::string> Drain();
    [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }
    void SetEcho(std::function<void(std::string_view)> echo) { echo_ = std::move(echo); }

private:
    // Lines kept when nobody drains them (a long interactive session).
    static constexpr std::size_t kMaxKeptLines = 10000;

    std::vector<std::string> lines_;
    std::function<void(std::string_view)> echo_;
};

}  // namespace platform
