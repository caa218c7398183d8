#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class Hasher;

// A digest of a content folder: every file under it, by its path inside the folder and its
// bytes, in path order. A recording carries the digest of the content it was made with, so a
// replay on other content (an edited level, another build's scenes) is refused instead of
// drifting. 16 hexadecimal digits. Throws std::runtime_error when the folder cannot be read.
[[nodiscard]] std::string ContentDigest(const std::filesystem::path& contentDir);

// Adds `name`, then the bytes of `file`, to the hash. Throws std::runtime_error naming the file
// when it cannot be read.
void AddContentFile(Hasher& hash, const std::filesystem::path& file, std::string_view name);
