/*
 * Swaps the running process for the window's program in the same folder, building its path and a
 * new argument list first.
 */
#include "app/WindowProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {
// The window's program, next to this one.
constexpr const char* kWindowProgram = "fpsgame-window";
}  // namespace

int RunWindowProgram(char** argv, const char* prepend) {
    std::error_code error;
    // On Linux this link names the running executable, so the neighbour is found whatever the
    // working directory or argv[0] say.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::cerr << "fpsgame: cannot find where this program is (" << error.message() << ")\n";
        return 3;
    }
    const std::string program = (self.parent_path() / kWindowProgram).string();
    std::vector<char*> arguments{const_cast<char*>(program.c_str())};
    if (prepend != nullptr) arguments.push_back(const_cast<char*>(prepend));
    // Starts after argv[0], whose place the new program's path has taken. With `play` prepended,
    // `fpsgame --seed 7` becomes `fpsgame-window play --seed 7`.
    for (char** argument = argv + 1; *argument != nullptr; ++argument) arguments.push_back(*argument);
    arguments.push_back(nullptr);
    ::execv(program.c_str(), arguments.data());
    // execv returns only when it fails, so no test is needed and errno still holds its reason.
    std::cerr << "fpsgame: cannot start the window's program " << program << ": " << std::strerror(errno) << '\n';
    return 3;
}
