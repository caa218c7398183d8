#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "play/Campaign.h"
#include "play/SimulatorStats.h"

class SimOutputFolder;

// `fpsgame sim`: N campaigns played by the bot from fresh profiles, on J threads, each run with
// an engine of its own; run i's random numbers come from the seed and i alone, so the results
// are a function of the seed, the skill and the content, whatever J (and a run played on another
// machine is the same run). Everything written is a function of the runs' results (Summarize,
// then the tables and the report), so results played apart can be put together and sum up the
// same.
struct SimOptions {
    CampaignOptions campaign;
    int runs = 10;
    int jobs = 1;
    // Run N (from 1) is recorded into this folder as run-N.jsonl; 0: none.
    int recordRun = 0;
    std::filesystem::path recordDir;
    // Draws the progress bar on this stream (null: none).
    std::ostream* progress = nullptr;
};

// What every file of a report says of the simulation that made it, in its first line.
struct SimMeta {
    static constexpr int kFormat = 2;
    // key=value pairs after the format, in order: skill, seed, runs, the content's digest, the
    // build, ...
    std::vector<std::pair<std::string, std::string>> fields;

    // The metadata of a simulation with these options, on content of that digest.
    [[nodiscard]] static SimMeta Of(const SimOptions& options, const std::string& contentDigest);
    // "# fpsgame-sim format=2 skill=0.5 seed=7 ..." (no line end): the comment line that opens
    // a table or a data file; an HTML page carries the same words in a comment.
    [[nodiscard]] std::string Line() const;
    // A short form for a plot's corner: "skill 0.5, seed 7, 100 runs, content 1a2b3c4d, build 5e6f7a8b".
    [[nodiscard]] std::string Caption() const;
};

// One level of the campaign as the simulation saw it. A rate's interval is Wilson's and a mean's
// Student's t, each at 95 %; a figure of no run (a level no run reached, a mean of no win) is
// unknown, never 0: its count says so.
struct LevelSummary {
    int chapter = 0;
    int level = 0;
    int campaignLevel = 0;
    std::string title;
    int runs = 0;           // of the simulation: the funnel's top
    int reached = 0;        // runs that played it at least once
    int attempts = 0;
    int wins = 0;
    int firstTryWins = 0;   // runs that won it at their first attempt
    int killed = 0;         // attempts lost by dying
    int timedOut = 0;       // attempts lost to the clock
    simstats::Mean attemptsPerRun;   // over the runs that reached it
    simstats::Mean attemptsToWin;    // over the wins (a run wins a level once): the attempt that won
    simstats::Mean seconds;          // over the attempts
    simstats::Mean stars;            // over the wins
    simstats::Mean hpLeft;           // over the wins
    simstats::Mean damageTaken;      // over the attempts
    simstats::Mean kills;            // over the attempts
    simstats::Mean healthPacks;      // over the attempts
    std::array<double, 3> winSeconds{};  // the 10th, 50th and 90th percentiles over the wins
    int starsMin = 0;
    int starsMax = 0;
    int starCounts[4] = {0, 0, 0, 0};  // wins with 0 (never), 1, 2, 3 stars
    double meanCash = 0.0;    // after the level's last attempt in each run that reached it
    double meanMedals = 0.0;
    // The arena seen from above: each solid's footprint, a closed polygon of its corners on the
    // ground (content, not results: the catalogue's).
    std::vector<std::vector<GroundPoint>> outline;
    // The fall of the first-try win rate from the level before, for the same runs (those that
    // reached this one): McNemar's exact p, Holm-adjusted over the campaign's levels; 1 for the
    // first level or with no runs to pair.
    double dropP = 1.0;
    bool spike = false;  // that fall is significant
    bool slide = false;  // the last level of a significant slide (see SimResult::slides)

    [[nodiscard]] bool Reached() const { return reached > 0; }
    [[nodiscard]] double WinRate() const { return attempts > 0 ? static_cast<double>(wins) / attempts : 0.0; }
    [[nodiscard]] simstats::Interval WinRateInterval() const { return simstats::Wilson(wins, attempts); }
    [[nodiscard]] double FirstTryWinRate() const { return reached > 0 ? static_cast<double>(firstTryWins) / reached : 0.0; }
    [[nodiscard]] simstats::Interval FirstTryInterval() const { return simstats::Wilson(firstTryWins, reached); }
    [[nodiscard]] double ThreeStarShare() const { return wins > 0 ? static_cast<double>(starCounts[3]) / wins : 0.0; }
    [[nodiscard]] simstats::Interval ThreeStarInterval() const { return simstats::Wilson(starCounts[3], wins); }
    [[nodiscard]] double MeanAttempts() const { return attemptsPerRun.mean; }
    [[nodiscard]] double MeanSeconds() const { return seconds.mean; }
};

// Levels whose first-try win rate falls at every step, the fall a significant trend over them
// (Cochran and Armitage's test, Holm-adjusted over the campaign's windows): a slope no single
// step flags.
struct SimSlide {
    int first = 0;  // indexes into SimResult::levels
    int last = 0;
    double p = 1.0;  // Holm-adjusted over the campaign's windows
};

// A gun of the store, and how the runs met it.
struct GunSummary {
    std::string title;
    std::string currency;  // "cash" or "medals"
    int price = 0;
    int bought = 0;      // runs that bought it
    int affordable = 0;  // runs that could pay for it at some point (or owned it)
    std::vector<int> ownedBy;  // per campaign level (index 0 is level 1): runs owning it when it started
};

// The stars of the whole simulation: the share of wins with 1, 2 and 3 stars, with intervals.
struct StarShares {
    int wins = 0;
    std::array<int, 4> counts{};  // wins with 0, 1, 2, 3 stars
};

struct SimResult {
    std::vector<CampaignRun> runs;  // in run order
    std::vector<LevelSummary> levels;  // in campaign order
    std::vector<GunSummary> guns;
    std::vector<int> spikes;  // indexes into levels
    std::vector<SimSlide> slides;
    StarShares stars;
    int finished = 0;  // runs that won every level
    double wallSeconds = 0.0;  // measured, for the closing line; not part of the results
    double cpuSecondsPerRun = 0.0;
    int jobs = 1;
};

// The campaign's levels (with their arenas' outlines) and the store's guns, nothing counted yet,
// as a game started on the content lists them (`levels` and `onlyChapter`/`onlyLevel` of the
// options choose among them).
struct SimCatalogue {
    std::vector<LevelSummary> levels;
    std::vector<GunSummary> guns;
};
[[nodiscard]] SimCatalogue ReadCatalogue(const CampaignOptions& options);

// Plays the runs and sums them up. Throws std::runtime_error when a run cannot be played, and
// SimOutputFolder::WriteFailed when the recording asked for could not be written.
[[nodiscard]] SimResult Simulate(const SimOptions& options);
// How many levels a slide spans at the least, its first and last included.
inline constexpr int kSlideLevels = 4;
// Sums `result.runs` up into the catalogue's levels and guns and flags the spikes and slides:
// Simulate's last step, once every run has been played. An attempt at a level past the last is
// left out.
void Summarize(SimResult& result, SimCatalogue catalogue);

// The tables, each opened by the metadata line: runs.csv, summary.csv, purchases.csv,
// ledger.csv and hits.csv.
[[nodiscard]] std::string RunsTable(const SimResult& result, const SimMeta& meta);
[[nodiscard]] std::string SummaryTable(const SimResult& result, const SimMeta& meta);
[[nodiscard]] std::string PurchasesTable(const SimResult& result, const SimMeta& meta);
[[nodiscard]] std::string LedgerTable(const SimResult& result, const SimMeta& meta);
[[nodiscard]] std::string HitsTable(const SimResult& result, const SimMeta& meta);
// Writes them into the folder; throws SimOutputFolder::WriteFailed.
void WriteTables(const SimResult& result, const SimMeta& meta, const SimOutputFolder& out);

// A text field of a table: as it is, or in quotes (a quote in it doubled) when it holds a comma
// or a quote, or when `always`.
[[nodiscard]] std::string CsvText(const std::string& text, bool always = false);
