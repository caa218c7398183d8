/*
 * Hashes a content folder: collects the regular files by relative path, sorts them, then feeds
 * each one's name and bytes to a single Hasher. Relative paths keep the folder's own location out
 * of the digest.
 */
#include "play/ContentDigest.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/content/ReadJsonFile.h"
#include "play/Hasher.h"

void AddContentFile(Hasher& hash, const std::filesystem::path& file, std::string_view name) {
    // Read before anything is hashed, so a failed read leaves `hash` as it was.
    const std::optional<std::string> bytes = platform::ReadWholeFile(file);
    if (!bytes) throw std::runtime_error(file.string() + ": cannot read it");
    hash.Add(name);
    hash.Add(*bytes);
}

std::string ContentDigest(const std::filesystem::path& contentDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(contentDir, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), contentDir));
    }
    if (error) throw std::runtime_error(contentDir.string() + ": cannot read the content folder: " + error.message());
    // Directory iteration has no fixed order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    Hasher hash;
    for (const fs::path& file : files) AddContentFile(hash, contentDir / file, file.generic_string());
    return hash.Hex();
}
