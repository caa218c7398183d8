/*
 * Names a directory after the process id and a counter, so that test processes running side by
 * side and several objects in one process each get their own.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace platform::testing {

// A fresh directory under the system's temporary directory (or another), removed with everything
// in it.
class TempDir {
public:
    TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
    explicit TempDir(const std::filesystem::path& under) {
        static std::atomic<int> counter{0};
        path_ = under / ("fpsgame-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids come round again, so a directory left by a killed run may already hold this
        // name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace platform::testing
