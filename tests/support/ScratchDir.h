#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// A fresh, empty folder of a test's own, removed with everything in it when the object goes.
// It is named fpsgame-<prefix>-<process id>-<count>, so no two test programs running at once
// (ctest -j, a second build folder, a second checkout) write into the same one, nor do two
// folders of one program; the prefix says whose a folder is when a crash leaves it behind. It
// is made under the system's temporary folder, or under the folder given (a RAM disk, say).
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "test",
                        const std::filesystem::path& under = std::filesystem::temp_directory_path()) {
        static std::atomic<int> made{0};
        path_ = under / ("fpsgame-" + prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        // What is there was left by a crashed process that had this id before.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
