#include "play/ContentCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/engine/SceneLoader.h"
#include "play/BuildId.h"
#include "play/ContentDigest.h"
#include "play/Hasher.h"

namespace {

namespace fs = std::filesystem;

// An entry's name: this prefix, then a hash of the program's path and the content folder's.
constexpr std::string_view kEntryPrefix = "content-check-";
// Every file of the cache this game may remove starts so (older games' stamps included).
constexpr std::string_view kOursPrefix = "content-";
// An entry not written for this long is pruned: the content it names may be gone unseen (a
// removable disk), and a check a month costs one start a second or two.
constexpr auto kForgetAfter = std::chrono::hours(24 * 30);

fs::path ProgramPath() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

// One program's entry for one content folder.
struct Entry {
    fs::path file;
    std::string text;  // what the file holds when the content is remembered as good
};

Entry EntryFor(const fs::path& cacheDir, const fs::path& program, const fs::path& contentDir, const std::string& key) {
    Hasher name;
    name.Add(program.string());
    name.Add(contentDir.string());
    return {cacheDir / (std::string(kEntryPrefix) + name.Hex()),
            "program " + program.string() + "\ncontent " + contentDir.string() + "\nkey " + key + "\n"};
}

// Whether `file` holds `text` exactly: one small read, no parsing on the start's way.
bool Holds(const fs::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[8192];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return got >= 0 && std::string_view(buffer, static_cast<std::size_t>(got)) == text;
}

// Written whole or not at all: a scratch file beside it, renamed over it.
void Write(const Entry& entry) {
    std::error_code error;
    fs::create_directories(entry.file.parent_path(), error);
    const fs::path scratch = entry.file.string() + ".new-" + std::to_string(::getpid());
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out << entry.text;
        out.close();
        if (!out) {
            fs::remove(scratch, error);
            return;
        }
    }
    fs::rename(scratch, entry.file, error);
    if (error) fs::remove(scratch, error);
}

// The folder named on the entry's line that starts with `label`, or empty.
fs::path Named(const std::string& text, std::string_view label) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line(text.data() + at, end - at);
        if (line.size() > label.size() && line.starts_with(label) && line[label.size()] == ' ') {
            return fs::path(std::string(line.substr(label.size() + 1)));
        }
        at = end + 1;
    }
    return {};
}

bool Stale(const fs::directory_entry& file, fs::file_time_type now) {
    std::error_code error;
    const std::string name = file.path().filename().string();
    const auto written = file.last_write_time(error);
    if (error || now - written > kForgetAfter) return true;
    // An entry is named content-check-<16 digits>; anything else of ours (an older game's stamp,
    // a scratch file left by a killed start) is spent once it is a minute old.
    if (!name.starts_with(kEntryPrefix) || name.size() != kEntryPrefix.size() + 16) {
        return now - written > std::chrono::minutes(1);
    }
    std::ifstream in(file.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const fs::path program = Named(text, "program");
    const fs::path content = Named(text, "content");
    return program.empty() || content.empty() || !fs::exists(program, error) || !fs::is_directory(content, error);
}

}  // namespace

std::optional<std::string> ContentCheck::Key(const platform::SceneSource& source, const fs::path& contentDir) {
    Hasher hash;
    hash.Add(BuildId());
    try {
        AddContentFiles(hash, contentDir, ContentFiles(contentDir, source.BuildList()));
    } catch (const std::runtime_error&) {
        return std::nullopt;  // the check reports the file, with the scene it belongs to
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

void ContentCheck::Prune(const fs::path& cacheDir) {
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(cacheDir, error), end; !error && it != end; it.increment(error)) {
        if (!it->path().filename().string().starts_with(kOursPrefix) || !it->is_regular_file(error)) continue;
        if (Stale(*it, now)) fs::remove(it->path(), error);
    }
}

void ContentCheck::Run(platform::Engine& engine, platform::SceneSource& source, const fs::path& contentDir) {
    const fs::path content = fs::absolute(contentDir).lexically_normal();
    const auto cacheDir = CacheDir();
    const fs::path program = ProgramPath();
    std::optional<std::string> key;
    if (cacheDir && !program.empty()) key = Key(source, content);
    std::optional<Entry> entry;
    if (key) entry = EntryFor(*cacheDir, program, content, *key);
    if (entry && Holds(entry->file, entry->text)) return;

    for (const std::string& scene : source.BuildList()) source.CheckReadable(engine, scene);

    // Remembering is a saving, never a condition: a cache that cannot be written costs the next
    // start the check again. Only bytes that were there before and after the check are what
    // it found good.
    if (entry && Key(source, content) == key) {
        Write(*entry);
        Prune(*cacheDir);
    }
}
