#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// The folder a simulation's report goes to. It is checked when made, before any run is played:
// a file of that name, a folder holding files that are not a report's (they would be lost when
// the new report takes its place), or a place where nothing can be written is refused at once.
// The report is written into a staging folder beside it (same file system) and moved into place
// whole by Commit, so a simulation killed at any moment leaves the old report whole, or none
// where there was none; the staging folder of a killed simulation is removed by the next one
// that writes beside it. Every write and every close is checked.
class SimOutputFolder {
public:
    // The folder cannot take a report: a mistake on the command line.
    struct Refused : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // A write or a close failed (a full disk): the line names the file, as the report would
    // have had it, and why.
    struct WriteFailed : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Throws Refused.
    explicit SimOutputFolder(std::filesystem::path out);
    // Removes the staging folder when the report was not committed.
    ~SimOutputFolder();
    SimOutputFolder(const SimOutputFolder&) = delete;
    SimOutputFolder& operator=(const SimOutputFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Out() const { return out_; }
    // Where the files are written until Commit (a program writing there, gnuplot say, is run
    // in it).
    [[nodiscard]] const std::filesystem::path& Staging() const { return staging_; }

    // Writes `name` in the staging folder whole; throws WriteFailed naming Out() / name.
    void Write(const std::string& name, std::string_view text) const;
    // Checks a file something else wrote in the staging folder (non-empty; `png`: a whole PNG,
    // its last chunk the end chunk); throws WriteFailed naming Out() / name when it is not.
    void CheckWritten(const std::string& name, bool png) const;
    // Puts the staging folder in the place of Out() (the old report, if any, goes); throws
    // WriteFailed when it cannot.
    void Commit();

    // Whether a file name is one a report holds: what may be replaced in an existing folder.
    [[nodiscard]] static bool IsReportFile(std::string_view name);

private:
    std::filesystem::path out_;
    std::filesystem::path staging_;
    bool committed_ = false;
};

// Writes `text` to `file` whole, checking each write and the close; throws
// SimOutputFolder::WriteFailed with "SHOWN: why" (SHOWN is the name the line gives the file).
void WriteWholeFile(const std::filesystem::path& file, std::string_view text, const std::filesystem::path& shown);
