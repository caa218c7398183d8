/*
 * Reduces a content folder to one hash, so that folders with the same names and bytes give the
 * same digits. The build list supplies the scene names, ContentFiles adds the fixed files and the
 * assets it finds on disk, and each file then goes into one shared Hasher as name, length and
 * bytes. The order of those pieces is part of the result. A listed file that cannot be read ends
 * the work with an exception instead of being left out.
 */
#include "play/ContentDigest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/content/ReadJsonFile.h"
#include "play/Hasher.h"

namespace {

namespace fs = std::filesystem;

// The pictures and sounds the window takes from the content folder before the generated ones.
constexpr std::pair<const char*, const char*> kAssetFolders[] = {{"sprites", ".png"}, {"sounds", ".wav"}};

// The scene names of the build list, as far as it lists them: a malformed list is the game's
// to refuse at start, and its own bytes are in the digest either way.
std::vector<std::string> BuildListOf(const fs::path& contentDir) {
    std::vector<std::string> scenes;
    const auto list = platform::ReadJsonFile(contentDir / "build.json", "the build list");
    if (!list.is_object()) return scenes;
    const auto it = list.find("scenes");
    if (it == list.end() || !it->is_array()) return scenes;
    for (const auto& name : *it) {
        if (name.is_string()) scenes.push_back(name.get<std::string>());
    }
    return scenes;
}

// Owns one descriptor, so that AddContentFile's throws close it too. A copy would close the same
// descriptor twice, hence none is allowed.
class File {
public:
    explicit File(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~File() {
        if (fd_ >= 0) ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    [[nodiscard]] int Fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::vector<std::string> ContentFiles(const fs::path& contentDir, const std::vector<std::string>& buildList) {
    std::vector<std::string> files{"build.json", "config.json"};
    for (const std::string& scene : buildList) files.push_back("scenes/" + scene + ".json");
    for (const auto& [folder, extension] : kAssetFolders) {
        std::error_code error;
        const fs::path root = contentDir / folder;
        // Both asset folders are optional: one that is missing adds no names and is no error.
        if (!fs::is_directory(root, error)) continue;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
            if (it->path().extension() == extension && it->is_regular_file(error)) {
                files.push_back(it->path().lexically_relative(contentDir).generic_string());
            }
        }
    }
    // A directory is walked in no fixed order, so without the sort equal folders could hash
    // differently. A scene listed twice in the build list is kept once.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

void AddContentFile(Hasher& hash, const fs::path& file, std::string_view name) {
    const File in(file);
    struct stat status {};
    // The size and type come from the open descriptor, not from the path, so they describe the
    // very file that is read below.
    if (in.Fd() < 0 || ::fstat(in.Fd(), &status) != 0) {
        throw std::runtime_error(file.string() + ": cannot read it (" + std::strerror(errno) + ")");
    }
    // A directory can be opened for reading as well, so a successful open does not prove there is
    // a file.
    if (!S_ISREG(status.st_mode)) throw std::runtime_error(file.string() + ": cannot read it (not a file)");
    hash.Add(name);
    // The length first, as Hasher::Add puts it before a piece, then the bytes as they come.
    hash.Add(static_cast<std::uint64_t>(status.st_size));
    char buffer[64 * 1024];
    off_t left = status.st_size;
    while (left > 0) {
        const ssize_t got = ::read(in.Fd(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // An end of file while bytes are still due means the file became shorter than the length
        // already hashed.
        if (got <= 0) {
            throw std::runtime_error(file.string() + ": cannot read it (" +
                                     (got < 0 ? std::strerror(errno) : "it changed while it was read") + ")");
        }
        // Takes no more than the length promised: a file of 100000 bytes gives at most 65536 from
        // the first read, and bytes appended meanwhile stay out.
        const auto taken = static_cast<std::size_t>(std::min<off_t>(got, left));
        hash.AddRaw(buffer, taken);
        left -= static_cast<off_t>(taken);
    }
}

void AddContentFiles(Hasher& hash, const fs::path& contentDir, const std::vector<std::string>& files) {
    for (const std::string& name : files) AddContentFile(hash, contentDir / name, name);
}

std::string ContentDigest(const fs::path& contentDir) {
    Hasher hash;
    AddContentFiles(hash, contentDir, ContentFiles(contentDir, BuildListOf(contentDir)));
    return hash.Hex();
}
