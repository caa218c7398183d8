#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "play/ProgramFolders.h"

// Where the window finds its pictures, sounds and font. Files shipped under the content
// folder come first, then those the build synthesised, so a drawn sprite or a recorded sound
// replaces a generated one just by being added.
struct AssetFolders {
    std::vector<std::filesystem::path> sprites;  // <name>.png
    std::vector<std::filesystem::path> sounds;   // <clip>.wav
    std::optional<std::filesystem::path> font;

    // The folders for a content folder and the build's generated one (the one that came with
    // the program unless named); $FPSGAME_ASSETS adds one more generated folder before it.
    [[nodiscard]] static AssetFolders For(const std::filesystem::path& contentDir,
                                          const std::filesystem::path& generatedDir = ProgramFolders::Generated());
    // DejaVu Sans where Debian puts it, else the first DejaVuSans.ttf (or any .ttf) under the
    // usual font folders; $FPSGAME_FONT names one outright.
    [[nodiscard]] static std::optional<std::filesystem::path> FindFont();
};
