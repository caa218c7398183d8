#include "play/ContentDigest.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "play/Hasher.h"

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
    for (const fs::path& file : files) {
        hash.Add(file.generic_string());
        std::ifstream in(contentDir / file, std::ios::binary);
        if (!in) throw std::runtime_error((contentDir / file).string() + ": cannot read it");
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        hash.Add(bytes);
    }
    return hash.Hex();
}
