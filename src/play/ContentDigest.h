#pragma once

#include <filesystem>
#include <string>

// A digest of a content folder: every file under it, by its path inside the folder and its
// bytes, in path order. A recording carries the digest of the content it was made with, so a
// replay on other content (an edited level, another build's scenes) is refused instead of
// drifting. 16 hexadecimal digits. Throws std::runtime_error when the folder cannot be read.
[[nodiscard]] std::string ContentDigest(const std::filesystem::path& contentDir);
