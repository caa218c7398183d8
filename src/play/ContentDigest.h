#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class Hasher;

// The files of a content folder that the game reads, by their paths inside it, in path order:
// the build list, the config, the scenes the build list names, and the pictures and sounds
// that replace generated ones (sprites/**.png, sounds/**.wav). Nothing else: a README, an
// editor's backup or a .DS_Store is not content.
[[nodiscard]] std::vector<std::string> ContentFiles(const std::filesystem::path& contentDir,
                                                    const std::vector<std::string>& buildList);

// A digest of a content folder: its ContentFiles (the build list as build.json names it), each
// by its name and its bytes. A recording carries the digest of the content it was made with,
// so a replay on other content (an edited level, another build's scenes) is refused instead of
// drifting. 16 hexadecimal digits. Throws std::runtime_error naming the file that cannot be
// read.
[[nodiscard]] std::string ContentDigest(const std::filesystem::path& contentDir);

// Adds `name`, then the bytes of `file`, to the hash, read in blocks into a buffer of its own
// (nothing allocated). Throws std::runtime_error naming the file when it cannot be read.
void AddContentFile(Hasher& hash, const std::filesystem::path& file, std::string_view name);

// Adds each of ContentFiles, as AddContentFile does.
void AddContentFiles(Hasher& hash, const std::filesystem::path& contentDir, const std::vector<std::string>& files);
