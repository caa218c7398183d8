#include "play/ContentCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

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

struct Status {
    std::string hash;
    // Every file was last changed `settled` or more before the status was taken.
    bool settled = true;
};

// Nanoseconds since the epoch.
std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// What the system says of the content files: for each, its name, device and inode, size,
// modification time and change time, behind the program's BuildId. The change time is the
// system's own: every write, truncation, rename or `touch` sets it to the clock, and no tool can
// set it back. So files whose status is what it was when their bytes were found good still hold
// those bytes, and a start that finds the status unchanged need not read them again.
std::optional<Status> StatusOf(const fs::path& contentDir, const std::vector<std::string>& files,
                               std::chrono::nanoseconds settled) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t settledBefore = Nanoseconds(now) - settled.count();
    Status status;
    Hasher hash;
    hash.Add(BuildId());
    for (const std::string& name : files) {
        struct stat file {};
        if (::stat((contentDir / name).c_str(), &file) != 0) return std::nullopt;
        hash.Add(name);
        for (const auto number : {static_cast<std::uint64_t>(file.st_dev), static_cast<std::uint64_t>(file.st_ino),
                                  static_cast<std::uint64_t>(file.st_size),
                                  static_cast<std::uint64_t>(file.st_mtim.tv_sec),
                                  static_cast<std::uint64_t>(file.st_mtim.tv_nsec),
                                  static_cast<std::uint64_t>(file.st_ctim.tv_sec),
                                  static_cast<std::uint64_t>(file.st_ctim.tv_nsec)}) {
            hash.Add(number);
        }
        if (Nanoseconds(file.st_ctim) > settledBefore) status.settled = false;
    }
    status.hash = hash.Hex();
    return status;
}

// The key over the bytes of `files`; none when one cannot be read.
std::optional<std::string> KeyOf(const fs::path& contentDir, const std::vector<std::string>& files) {
    Hasher hash;
    hash.Add(BuildId());
    try {
        AddContentFiles(hash, contentDir, files);
    } catch (const std::runtime_error&) {
        return std::nullopt;  // the check reports the file, with the scene it belongs to
    }
    return hash.Hex();
}

fs::path EntryFile(const fs::path& cacheDir, const fs::path& program, const fs::path& contentDir) {
    Hasher name;
    name.Add(program.string());
    name.Add(contentDir.string());
    return cacheDir / (std::string(kEntryPrefix) + name.Hex());
}

// An entry: the program and content folder it is for, the key the content was found good with
// and, once its files had settled, their status then.
std::string EntryText(const fs::path& program, const fs::path& contentDir, const std::string& key,
                      const std::optional<Status>& status) {
    std::string text = "program " + program.string() + "\ncontent " + contentDir.string() + "\nkey " + key + "\n";
    if (status && status->settled) text += "status " + status->hash + "\n";
    return text;
}

// What a small file holds; empty when it cannot be read. With the system's calls: the start
// reads its entry this way, and a stream costs more to set up than the entry takes to read.
std::string ReadSmallFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size < (1 << 20)) {
        text.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        text.resize(done);
    }
    ::close(fd);
    return text;
}

// Written whole or not at all: a scratch file beside it, renamed over it.
void Write(const fs::path& file, const std::string& text) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    const fs::path scratch = file.string() + ".new-" + std::to_string(::getpid());
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            fs::remove(scratch, error);
            return;
        }
    }
    fs::rename(scratch, file, error);
    if (error) fs::remove(scratch, error);
}

// What the entry's line that starts with `label` says, or empty.
std::string_view Line(std::string_view text, std::string_view label) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        if (line.size() > label.size() && line.starts_with(label) && line[label.size()] == ' ') {
            return line.substr(label.size() + 1);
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
    const fs::path program(Line(text, "program"));
    const fs::path content(Line(text, "content"));
    return program.empty() || content.empty() || !fs::exists(program, error) || !fs::is_directory(content, error);
}

}  // namespace

std::optional<std::string> ContentCheck::Key(const platform::SceneSource& source, const fs::path& contentDir) {
    return KeyOf(contentDir, ContentFiles(contentDir, source.BuildList()));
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

void ContentCheck::Run(platform::Engine& engine, platform::SceneSource& source, const fs::path& contentDir,
                       std::chrono::nanoseconds settled) {
    const fs::path content = fs::absolute(contentDir).lexically_normal();
    const auto cacheDir = CacheDir();
    const fs::path program = ProgramPath();
    const std::vector<std::string> files = ContentFiles(content, source.BuildList());
    std::optional<fs::path> entry;
    std::optional<std::string> key;
    if (cacheDir && !program.empty()) {
        entry = EntryFile(*cacheDir, program, content);
        const std::string stored = ReadSmallFile(*entry);
        const bool ours = Line(stored, "program") == program.string() && Line(stored, "content") == content.string();
        // Taken before the bytes are read: a file that changes after it was taken has a status
        // of its own at the next start, which then reads the bytes again.
        const std::optional<Status> status = StatusOf(content, files, settled);
        if (ours && status && status->settled && Line(stored, "status") == status->hash) return;
        key = KeyOf(content, files);
        if (ours && key && Line(stored, "key") == *key) {
            // The same bytes under another status (files touched, copied back, or only now
            // settled): remembered as they are now, so that the next start need not read them.
            if (status && status->settled) {
                Write(*entry, EntryText(program, content, *key, status));
                Prune(*cacheDir);
            }
            return;
        }
    }

    for (const std::string& scene : source.BuildList()) source.CheckReadable(engine, scene);

    // Remembering is a saving, never a condition: a cache that cannot be written costs the next
    // start the check again. Only bytes that were there before and after the check are what
    // it found good.
    if (entry && key) {
        const std::optional<Status> status = StatusOf(content, files, settled);
        if (KeyOf(content, files) == key) {
            Write(*entry, EntryText(program, content, *key, status));
            Prune(*cacheDir);
        }
    }
}
