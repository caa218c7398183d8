#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class Engine;
class SceneSource;
}  // namespace platform

// Before the first scene shows, every scene of the build list is read, its objects built and
// bound to the game's types (the costlier checks of a type, an arena's world, wait for its
// load), and dropped: a bad file stops the start with its message
// instead of leaving the player on a loading screen later. Content this executable has already
// found good is remembered in the user's cache by a digest of the files and of the executable,
// so a later start only reads and hashes the files.
class ContentCheck {
public:
    // Throws platform::SceneLoadError naming the file and the place of the first fault.
    static void Run(platform::Engine& engine, platform::SceneSource& source, const std::filesystem::path& contentDir);

    // 16 hexadecimal digits over the build list, the config and every scene the list names,
    // and the running executable's size and modification time. Throws std::runtime_error when
    // a file cannot be read.
    [[nodiscard]] static std::string Digest(const platform::SceneSource& source, const std::filesystem::path& contentDir);

    // Where good content is remembered: $FPSGAME_CACHE, else $XDG_CACHE_HOME/fpsgame, else
    // ~/.cache/fpsgame; none when no such place can be named.
    [[nodiscard]] static std::optional<std::filesystem::path> CacheDir();
};
