#include "play/ContentCheck.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/engine/SceneLoader.h"
#include "play/ContentDigest.h"
#include "play/Hasher.h"

namespace {

namespace fs = std::filesystem;

// A rebuilt game may read the same files differently: its size and time stand for it.
void AddExecutable(Hasher& hash) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return;
    const auto size = fs::file_size(self, error);
    if (error) return;
    const auto time = fs::last_write_time(self, error);
    if (error) return;
    hash.Add(self.string());
    hash.Add(static_cast<std::uint64_t>(size));
    hash.Add(static_cast<std::uint64_t>(time.time_since_epoch().count()));
}

}  // namespace

std::string ContentCheck::Digest(const platform::SceneSource& source, const fs::path& contentDir) {
    Hasher hash;
    AddExecutable(hash);
    AddContentFile(hash, contentDir / "build.json", "build.json");
    AddContentFile(hash, contentDir / "config.json", "config.json");
    for (const std::string& scene : source.BuildList()) {
        const std::string name = "scenes/" + scene + ".json";
        AddContentFile(hash, contentDir / name, name);
    }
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
    std::optional<fs::path> stamp;
    if (const auto dir = CacheDir()) {
        try {
            stamp = *dir / ("content-checked-" + Digest(source, contentDir));
        } catch (const std::runtime_error&) {
            // A file that cannot be read is the check's to report, with the scene it belongs to.
        }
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
