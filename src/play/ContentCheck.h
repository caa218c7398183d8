#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class Engine;
class SceneSource;
}  // namespace platform

// Before the first scene shows, every scene of the build list is read, its objects built and
// bound to the game's types (the costlier checks of a type, an arena's world, wait for its
// load), and dropped: a bad file stops the start with its message instead of leaving the player
// on a loading screen later. Content found good is remembered in the user's cache, one entry per
// program and content folder holding the Key it was found good with and the files' status then
// (device, inode, size, modification and change times), so a later start of the same program
// on the same bytes reads and hashes the files again only when their status changed, and only
// stats them when it did not. A status is remembered only for files left alone for a moment
// (kSettled): one written within a tick of the file system's clock could change again unseen.
// Entries for a program or a content folder that is gone, and entries not written for a
// month, are pruned whenever one is written: the cache cannot grow without bound.
class ContentCheck {
public:
    // How long a file must have been left alone before its status may stand for its bytes: a
    // file changed within one tick of the file system's clock of the moment its status was
    // taken could change again, bytes and all, with the very same times. Two seconds cover the
    // coarsest clocks.
    static constexpr std::chrono::seconds kSettled{2};

    // Throws platform::SceneLoadError naming the file and the place of the first fault.
    static void Run(platform::Engine& engine, platform::SceneSource& source, const std::filesystem::path& contentDir,
                    std::chrono::nanoseconds settled = kSettled);

    // What good content is remembered by: 16 hexadecimal digits of XXH3 over the bytes of every
    // file the game reads (ContentFiles) and the program's BuildId (another build of the code
    // may judge the same bytes otherwise). None when a file cannot be read: such content is
    // checked at every start.
    [[nodiscard]] static std::optional<std::string> Key(const platform::SceneSource& source,
                                                        const std::filesystem::path& contentDir);

    // Where good content is remembered: $FPSGAME_CACHE, else $XDG_CACHE_HOME/fpsgame, else
    // ~/.cache/fpsgame; none when no such place can be named.
    [[nodiscard]] static std::optional<std::filesystem::path> CacheDir();

    // Removes the entries of `cacheDir` (files named content-*, nothing else) whose program or
    // content folder no longer exists, that were last written more than a month ago, or that
    // an older game wrote.
    static void Prune(const std::filesystem::path& cacheDir);
};
