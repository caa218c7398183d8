#include "play/ContentDigest.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "play/Hasher.h"

void AddContentFile(Hasher& hash, const std::filesystem::path& file, std::string_view name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot read it");
    // Read in one piece: every start hashes the content it checks (ContentCheck), and a
    // character at a time costs more than the rest of the start.
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
    }
    if (in.bad() || size < 0 || in.gcount() != std::max<std::streamoff>(size, 0)) {
        throw std::runtime_error(file.string() + ": cannot read it");
    }
    hash.Add(name);
    hash.Add(bytes);
}

std::string ContentDigest(const std::filesystem::path& contentDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(contentDir, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), contentDir));
    }
    if (error) throw std::runtime_error(contentDir.string() + ": cannot read the content folder: " + error.message());
    std::sort(files.begin(), files.end());
    Hasher hash;
    for (const fs::path& file : files) AddContentFile(hash, contentDir / file, file.generic_string());
    return hash.Hex();
}
