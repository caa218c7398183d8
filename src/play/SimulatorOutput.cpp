/*
 * Builds a report in a hidden staging folder named after the target and the process id, then
 * renames it over the target in one go. The constructor refuses unsuitable targets, clears
 * leftovers and creates the staging folder. Write and CheckWritten then work only inside it,
 * though their errors show the path the file will have after Commit. Commit must come last, once
 * every file is written and checked. Until it sets `committed_`, the destructor deletes the
 * staging folder, so a report abandoned through an exception leaves the target as it was.
 */
#include "play/SimulatorOutput.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

namespace {

namespace fs = std::filesystem;

// What follows the folder's name in its staging folder's: `.NAME.sim-PID`.
constexpr std::string_view kStagingMark = ".sim-";
// A PNG ends with its end chunk: length 0, "IEND", and the chunk's CRC.
constexpr std::array<unsigned char, 12> kPngEnd = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

std::string Why(int error) { return std::strerror(error); }

// The folder as the lines name it, whatever the command line's spelling (`out/`, `.`).
fs::path Normal(const fs::path& out) {
    // A trailing slash survives normalization as an empty last component: `out/` run from /w
    // becomes `/w/out/`, whose parent path is `/w/out`. The staging name is built from the last
    // component, so it must not be empty; the root has none and is left for the constructor to
    // refuse.
    fs::path normal = fs::absolute(out).lexically_normal();
    if (normal.filename().empty() && normal.has_parent_path() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

// Signal 0 delivers nothing and only tests that the process exists. A failure other than ESRCH,
// such as EPERM for another user's process, still means it is alive. Zero and negative numbers
// address process groups, hence the test on `pid` first.
bool ProcessAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH); }

// Staging folders beside `out` left by simulations that were killed: their process is gone.
void RemoveAbandonedStaging(const fs::path& out) {
    const std::string prefix = "." + out.filename().string() + std::string(kStagingMark);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(out.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        // For a target `rep`, `.rep.sim-4711` passes with 4711 left to parse, while a bare
        // `.rep.sim-` has no number and is skipped.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        const auto [end, failed] = std::from_chars(first, last, pid);
        // The digits must run to the very end of the name: `.rep.sim-12x` is not a staging folder
        // and stays.
        if (failed != std::errc() || end != last || ProcessAlive(pid)) continue;
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

}  // namespace

void WriteWholeFile(const fs::path& file, std::string_view text, const fs::path& shown) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw SimOutputFolder::WriteFailed(fmt::format("{}: {}", shown.string(), Why(errno)));
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // A signal arriving before any byte was written is no failure: the same piece is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The error is saved before the close, which may overwrite errno. A write that takes
            // nothing sets no errno, so it is reported as a full disk instead of looping forever.
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            throw SimOutputFolder::WriteFailed(fmt::format("{}: {}", shown.string(), Why(error)));
        }
        // A write may take only part: of 10000 bytes, 4096 taken leaves 5904 for the next turn,
        // starting at offset 4096.
        written += static_cast<std::size_t>(n);
    }
    // A network or quota-bound file system may report a failed write only when the file closes.
    if (::close(fd) != 0) throw SimOutputFolder::WriteFailed(fmt::format("{}: {}", shown.string(), Why(errno)));
}

SimOutputFolder::SimOutputFolder(fs::path out) : out_(Normal(out)) {
    if (out_ == out_.root_path()) throw Refused(fmt::format("--out {}: the report needs a folder of its own", out.string()));
    std::error_code error;
    // A missing target passes both tests below. It is not created here, only its parent is; Commit
    // looks at whether it exists to choose how to move the report in.
    const fs::file_status status = fs::status(out_, error);
    if (fs::exists(status) && !fs::is_directory(status)) {
        throw Refused(fmt::format("--out {}: is a file, not a folder", out_.string()));
    }
    if (fs::is_directory(status)) {
        // The new report takes the folder's place: only what a report holds may be there.
        for (const fs::directory_entry& entry : fs::directory_iterator(out_, error)) {
            const std::string name = entry.path().filename().string();
            // A subfolder is refused whatever its name, even `old.csv`.
            if (!entry.is_regular_file() || !IsReportFile(name)) {
                throw Refused(fmt::format("--out {}: holds {}, which is not part of a simulation's report (a new "
                                          "report replaces the folder): give an empty folder or a report's",
                                          out_.string(), name));
            }
        }
        // A folder that cannot be opened yields no entries, so the loop above passes silently and
        // only this check catches it.
        if (error) throw Refused(fmt::format("--out {}: cannot be read: {}", out_.string(), error.message()));
    }
    fs::create_directories(out_.parent_path(), error);
    if (error) throw Refused(fmt::format("--out {}: cannot make its folder: {}", out_.string(), error.message()));
    RemoveAbandonedStaging(out_);
    staging_ = out_.parent_path() / fmt::format(".{}{}{}", out_.filename().string(), kStagingMark, ::getpid());
    // A leftover bearing this process's own number, from an earlier process that had it, looks
    // alive to the cleanup above and has to be removed here.
    fs::remove_all(staging_, error);
    // When the name is already taken by a folder, create_directory returns false without setting
    // an error, hence the two messages.
    if (!fs::create_directory(staging_, error) || error) {
        throw Refused(fmt::format("--out {}: nothing can be written there: {}", out_.string(),
                                  error ? error.message() : "the staging folder exists"));
    }
}

SimOutputFolder::~SimOutputFolder() {
    if (committed_) return;
    std::error_code ignored;
    fs::remove_all(staging_, ignored);
}

bool SimOutputFolder::IsReportFile(std::string_view name) {
    if (name == "gnuplot.log") return true;
    for (const std::string_view ending : {".csv", ".html", ".png", ".dat", ".gp", ".jsonl"}) {
        // Something must precede the ending: `runs.csv` matches, `.csv` alone does not.
        if (name.size() > ending.size() && name.substr(name.size() - ending.size()) == ending) return true;
    }
    return false;
}

void SimOutputFolder::Write(const std::string& name, std::string_view text) const {
    WriteWholeFile(staging_ / name, text, out_ / name);
}

void SimOutputFolder::CheckWritten(const std::string& name, bool png) const {
    const fs::path file = staging_ / name;
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error) throw WriteFailed(fmt::format("{}: was not written: {}", (out_ / name).string(), error.message()));
    if (size == 0) throw WriteFailed(fmt::format("{}: was written empty", (out_ / name).string()));
    if (!png) return;
    std::array<unsigned char, kPngEnd.size()> last{};
    std::ifstream in(file, std::ios::binary);
    // In a file shorter than the 12 bytes wanted, this seek fails and the stream stays failed
    // through the read, so the test below reports it as cut short too.
    in.seekg(-static_cast<std::streamoff>(last.size()), std::ios::end);
    in.read(reinterpret_cast<char*>(last.data()), static_cast<std::streamsize>(last.size()));
    if (!in || last != kPngEnd) {
        throw WriteFailed(fmt::format("{}: was cut short (the picture has no end)", (out_ / name).string()));
    }
}

void SimOutputFolder::Commit() {
    std::error_code error;
    if (!fs::exists(out_, error)) {
        if (std::rename(staging_.c_str(), out_.c_str()) != 0) {
            throw WriteFailed(fmt::format("{}: the report could not be put in place: {}", out_.string(), Why(errno)));
        }
        committed_ = true;
        return;
    }
#ifdef RENAME_EXCHANGE
    // One step: at every moment the folder holds the old report or the new one, whole.
    if (::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, out_.c_str(), RENAME_EXCHANGE) == 0) {
        // After the swap the staging name holds the old report, which is what gets deleted here.
        fs::remove_all(staging_, error);
        committed_ = true;
        return;
    }
    // These two errors mean that the swap itself is not supported, and lead to the two renames
    // below. Any other is a real failure, with the old report still in place.
    if (errno != EINVAL && errno != ENOSYS) {
        throw WriteFailed(fmt::format("{}: the report could not be put in place: {}", out_.string(), Why(errno)));
    }
#endif
    // A file system that cannot swap two names: the old report steps aside, then the new one
    // moves in (killed between the two, neither is in place, and the old one is beside it).
    const fs::path old = staging_.string() + ".old";
    // The second rename is tried only if the first succeeded.
    if (std::rename(out_.c_str(), old.c_str()) != 0 || std::rename(staging_.c_str(), out_.c_str()) != 0) {
        throw WriteFailed(fmt::format("{}: the report could not be put in place: {}", out_.string(), Why(errno)));
    }
    committed_ = true;
    // The new report is already in place, so failing to delete the old one does not fail the
    // commit.
    fs::remove_all(old, error);
}
