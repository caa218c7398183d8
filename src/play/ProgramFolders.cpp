#include "play/ProgramFolders.h"

#include <system_error>

namespace {

namespace fs = std::filesystem;

// `installed` inside the installed data folder when that is a folder, else `built`; both are
// relative to the program's folder.
fs::path Either(const fs::path& installed, const char* built) {
    const fs::path program = ProgramFolders::ProgramDir();
    const fs::path inTree = (program / FPSGAME_INSTALLED_DATA / installed).lexically_normal();
    std::error_code error;
    if (fs::is_directory(inTree, error)) return inTree;
    const fs::path inBuild = (program / built).lexically_normal();
    if (fs::is_directory(inBuild, error)) return inBuild;
    return inTree;
}

}  // namespace

fs::path ProgramFolders::ProgramDir() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

fs::path ProgramFolders::Content() { return Either("content", FPSGAME_BUILT_CONTENT); }

fs::path ProgramFolders::Generated() { return Either("generated", FPSGAME_BUILT_GENERATED); }
