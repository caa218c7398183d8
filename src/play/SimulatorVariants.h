#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "play/Simulator.h"
#include "play/SimulatorStats.h"

// Simulations of the same seeds on variants of one game, set side by side: `--compare` (two
// content folders, or two skills) and `--sweep` (one content value, or the skill, over a list of
// values). A run of one variant and the same run of another play with the same random numbers,
// so their outcomes pair up run by run: each level's first-try win (of the runs that reached it
// in both) is compared by McNemar's exact test, its difference bounded by Newcombe's interval.
// Every table here is a function of the variants' results alone.

// A content value to vary: the skill, a named tuning field of every chapter's enemy
// (`enemy.damage`: the field of the `Enemy` template's EnemyNpc in each chapter's scene file),
// or any value of a scene file by its JSON pointer (`scenes/Chapter1.json#/templates/Enemy/
// components/EnemyNpc/damage`), which must name a value already there.
struct SweepValue {
    enum class Kind { Skill, EnemyField, Pointer };
    Kind kind = Kind::Skill;
    std::string field;                 // EnemyField: the EnemyNpc field
    std::filesystem::path file;        // Pointer: the file, inside the content folder
    std::string pointer;               // Pointer: the JSON pointer in it
    std::string text;                  // as given, for the report

    // Reads "skill", "enemy.FIELD" or "FILE#POINTER"; throws Refused when it is none of them.
    [[nodiscard]] static SweepValue Parse(const std::string& text);
};

struct SweepRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `--sweep PATH=V1,V2,...` as given: the value and its settings, each a finite number (or, for a
// JSON pointer, the JSON of a value); throws SweepRefused naming what is wrong.
struct SweepOptions {
    SweepValue value;
    std::vector<std::string> settings;
    [[nodiscard]] static SweepOptions Parse(const std::string& text);
};

// A copy of a content folder, in a scratch folder of its own that goes with the object, with one
// value set: what a variant plays on.
class ContentCopy {
public:
    // Copies `from`; throws std::runtime_error when it cannot.
    explicit ContentCopy(const std::filesystem::path& from);
    ~ContentCopy();
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

    // Sets the value (not the skill) to `setting`, parsed as JSON; throws SweepRefused naming the
    // file and the pointer when it names nothing, or the setting is not a value of that kind.
    void Set(const SweepValue& value, const std::string& setting) const;

private:
    std::filesystem::path path_;
};

// One variant of a comparison or a sweep, and what its runs gave.
struct SimVariant {
    std::string label;    // "a", "b", or the sweep's setting
    SimOptions options;   // its skill and content
    std::string content;  // the content's digest
    SimResult result;
};

// The variants a command line asks for, and the content copies they play on.
struct SimPlan {
    enum class Kind { Compare, Sweep };
    Kind kind = Kind::Compare;
    std::string varied;  // compare: "content" or "skill"; sweep: the value's text
    std::string baseContent;  // sweep: the digest of the content the copies were made from
    std::vector<SimVariant> variants;
    std::vector<std::unique_ptr<ContentCopy>> copies;

    // `--compare A B`: each an existing folder (content, played at the options' skill) or, when
    // no folder is there, a skill from 0 to 1 (played on the options' content); both of one
    // kind. Throws SweepRefused naming what is wrong.
    [[nodiscard]] static SimPlan Compare(const SimOptions& base, const std::string& a, const std::string& b);
    // `--sweep`: one variant per setting, on a copy of the options' content with the value set
    // (or at the skill). Throws SweepRefused naming what is wrong.
    [[nodiscard]] static SimPlan Sweep(const SimOptions& base, const SweepOptions& sweep);

    // Plays each variant, the same seeds each time, one after the other; its digest of content
    // and its results filled in.
    void Play();
    // The metadata line of the plan's files: what was varied, to what, on which seeds.
    [[nodiscard]] SimMeta Meta() const;
};

// A level of a comparison: the runs that reached it in both variants, their first-try win rate in
// each, the difference (b - a) with its interval, McNemar's p, and that p Holm-adjusted over
// the campaign's levels.
struct CompareRow {
    int chapter = 0;
    int level = 0;
    std::string title;
    simstats::Paired runs;  // first: a won its first try, second: b did
    double p = 1.0;
    double adjusted = 1.0;
    [[nodiscard]] int Paired() const { return runs.Runs(); }
    [[nodiscard]] double RateA() const;
    [[nodiscard]] double RateB() const;
    [[nodiscard]] simstats::Interval Difference() const { return simstats::PairedDifference(runs); }
    [[nodiscard]] bool Significant() const { return adjusted < simstats::kAlpha; }
};
[[nodiscard]] std::vector<CompareRow> CompareLevels(const SimResult& a, const SimResult& b);
// compare.csv: chapter,level,win_rate_a,win_rate_b,diff,diff_lo,diff_hi,p_value,runs,p_adjusted.
[[nodiscard]] std::string CompareTable(const std::vector<CompareRow>& rows, const SimMeta& meta);

// A level at one setting of a sweep: its first-try win rate over the runs that reached it.
struct SweepRow {
    std::string setting;
    int chapter = 0;
    int level = 0;
    int reached = 0;
    int firstTryWins = 0;
};
[[nodiscard]] std::vector<SweepRow> SweepLevels(const std::vector<SimVariant>& variants);
// sweep.csv: value,chapter,level,reached,first_try_wins,win_rate,win_rate_lo,win_rate_hi.
[[nodiscard]] std::string SweepTable(const std::vector<SweepRow>& rows, const SimMeta& meta);
