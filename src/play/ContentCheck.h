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
// found good is remembered in the user's cache by a digest of the files' names, sizes and
// modification times and of the executable's, so a later start only asks the file system.
class ContentCheck {
public:
    // Throws platform::SceneLoadError naming the file and the place of the first fault.
    static void Run(platform::Engine& engine, platform::SceneSource& source, const std::filesystem::path& contentDir);

    // 16 hexadecimal digits over the name, size and modification time of the build list, the
    // config, every scene the list names and the running executable. None when one of them
    // cannot be read, or when a file changed too recently to be told from a second change in the
    // same tick of its clock: such content is checked at every start until it settles.
    [[nodiscard]] static std::optional<std::string> Digest(const platform::SceneSource& source,
                                                           const std::filesystem::path& contentDir);

    // Where good content is remembered: $FPSGAME_CACHE, else $XDG_CACHE_HOME/fpsgame, else
    // ~/.cache/fpsgame; none when no such place can be named.
    [[nodiscard]] static std::optional<std::filesystem::path> CacheDir();
};
