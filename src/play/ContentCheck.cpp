#include "play/ContentCheck.h"

#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/engine/SceneLoader.h"
#include "play/Hasher.h"

namespace {

namespace fs = std::filesystem;

// A file changed less than this before the check might still be changing within the same tick
// of its modification time (a few milliseconds on common file systems), and a second change of
// the same size would then go unseen: content that fresh is checked, but not remembered.
constexpr std::int64_t kSettledForNs = 2'000'000'000;

std::int64_t Nanoseconds(const timespec& time) { return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

// What stands for a file's content: its name, size and modification time, as build tools
// judge a file changed, from one look at the file. False when it cannot be read, or changed too
// recently (at or after `settledBefore`, in nanoseconds of the real-time clock) to be trusted.
bool AddFileStamp(Hasher& hash, const fs::path& file, std::string_view name, std::int64_t settledBefore) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    const std::int64_t modified = Nanoseconds(status.st_mtim);
    hash.Add(name);
    hash.Add(static_cast<std::uint64_t>(status.st_size));
    hash.Add(static_cast<std::uint64_t>(modified));
    return modified < settledBefore;
}

}  // namespace

std::optional<std::string> ContentCheck::Digest(const platform::SceneSource& source, const fs::path& contentDir) {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t settledBefore = Nanoseconds(now) - kSettledForNs;
    Hasher hash;
    // A rebuilt game may read the same files differently: its size and time stand for it.
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error || !AddFileStamp(hash, self, self.string(), INT64_MAX)) return std::nullopt;
    bool settled = AddFileStamp(hash, contentDir / "build.json", "build.json", settledBefore);
    settled = AddFileStamp(hash, contentDir / "config.json", "config.json", settledBefore) && settled;
    for (const std::string& scene : source.BuildList()) {
        const std::string name = "scenes/" + scene + ".json";
        settled = AddFileStamp(hash, contentDir / name, name, settledBefore) && settled;
    }
    if (!settled) return std::nullopt;
    return hash.Hex();
}

std::optional<fs::path> ContentCheck::CacheDir() {
    auto set = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0' ? value : nullptr;
    };
    if (const char* dir = set("FPSGAME_CACHE")) return fs::path(dir);
    if (const char* dir = set("XDG_CACHE_HOME")) return fs::path(dir) / "fpsgame";
    if (const char* home = set("HOME")) return fs::path(home) / ".cache" / "fpsgame";
    return std::nullopt;
}

void ContentCheck::Run(platform::Engine& engine, platform::SceneSource& source, const fs::path& contentDir) {
    // A file that cannot be read is the check's to report, with the scene it belongs to.
    std::optional<fs::path> stamp;
    if (const auto dir = CacheDir()) {
        if (const auto digest = Digest(source, contentDir)) stamp = *dir / ("content-checked-" + *digest);
    }
    std::error_code error;
    if (stamp && fs::exists(*stamp, error)) return;

    for (const std::string& scene : source.BuildList()) source.CheckReadable(engine, scene);

    // Remembering is a saving, never a condition: a cache that cannot be written costs the
    // next start the check again. The stamp is empty, so a torn write cannot mislead.
    if (stamp) {
        fs::create_directories(stamp->parent_path(), error);
        std::ofstream{*stamp};
    }
}
