#pragma once

#include <filesystem>

// Where the game's own files are, found from the folder of the running program: in an installed
// tree, share/fpsgame/ beside its bin/; in the build tree, the source's content/ and the
// build's generated/. Both are held relative to the program, never as absolute folders, so a
// tree copied or moved elsewhere still finds its files, and an installed tree never reads the
// build tree it came from.
class ProgramFolders {
public:
    // The folder of the running program (from /proc/self/exe); empty when it cannot be told.
    [[nodiscard]] static std::filesystem::path ProgramDir();
    // The shipped content (build list, config, scenes). When neither place holds it, the
    // installed one, so that the error of the first file read names where it belongs.
    [[nodiscard]] static std::filesystem::path Content();
    // The sprites and sounds the build synthesised (sprites/ and sounds/ inside), chosen as
    // Content is.
    [[nodiscard]] static std::filesystem::path Generated();
};
