#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "play/Campaign.h"

class SimOutputFolder;

// `fpsgame sim`: N campaigns played by the bot from fresh profiles, on J threads, each run with
// an engine of its own; the results are a function of the seed, the skill and the content
// alone, whatever J. It writes into the output folder:
//   runs.csv     one row per level attempt: run, chapter, level, attempt, won, reason (why it
//                failed: killed, time), seconds (game time to the result screen), stars,
//                accuracy (the bot's rounds that hit, in percent), cash, medals (the balances
//                after it), gun (the gun in hand)
//   summary.csv  one row per level of the campaign: chapter, level, title, runs (that reached
//                it), attempts, wins, win_rate (wins per attempt), mean_attempts (per run),
//                mean_seconds (per attempt), stars_min, stars_mean, stars_max, stars_1, stars_2,
//                stars_3 (wins with that many stars)
//   purchases.csv  one row per gun bought: run, gun, before_level (the campaign's level, from 1)
//   report.html  the designer's page (SimReport) with its plots
struct SimOptions {
    CampaignOptions campaign;
    int runs = 10;
    int jobs = 1;
    std::filesystem::path out;
    // A level whose win rate falls by more than this from the level before is a spike.
    double spikeStep = 0.25;
    // Draws the progress bar on this stream (null: none).
    std::ostream* progress = nullptr;
};

// One level of the campaign as the simulation saw it.
struct LevelSummary {
    int chapter = 0;
    int level = 0;
    int campaignLevel = 0;
    std::string title;
    int runs = 0;
    int attempts = 0;
    int wins = 0;
    double seconds = 0.0;  // summed over the attempts
    int starsMin = 0;
    int starsMax = 0;
    double starsMean = 0.0;
    int starCounts[4] = {0, 0, 0, 0};  // wins with 0 (never), 1, 2, 3 stars
    double meanCash = 0.0;    // after the level's last attempt in each run that reached it
    double meanMedals = 0.0;
    [[nodiscard]] double WinRate() const { return attempts > 0 ? static_cast<double>(wins) / attempts : 0.0; }
    [[nodiscard]] double MeanAttempts() const { return runs > 0 ? static_cast<double>(attempts) / runs : 0.0; }
    [[nodiscard]] double MeanSeconds() const { return attempts > 0 ? seconds / attempts : 0.0; }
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

struct SimResult {
    std::vector<CampaignRun> runs;  // in run order
    std::vector<LevelSummary> levels;  // in campaign order
    std::vector<GunSummary> guns;
    std::vector<int> spikes;  // indexes into levels
    double wallSeconds = 0.0;  // measured, for the closing line; not part of the results
    double cpuSecondsPerRun = 0.0;
    int jobs = 1;
};

// Plays the runs and sums them up. Throws std::runtime_error when a run cannot be played.
[[nodiscard]] SimResult Simulate(const SimOptions& options);
// Sums `result.runs` up into `levels` and `guns` (the campaign's and the store's, as the content
// lists them, nothing counted yet) and flags the spikes: Simulate's last step, once every run
// has been played. An attempt at a level past the last is left out.
void Summarize(SimResult& result, std::vector<LevelSummary> levels, std::vector<GunSummary> guns, double spikeStep);
// Writes runs.csv, summary.csv and purchases.csv into the folder; throws
// SimOutputFolder::WriteFailed.
void WriteTables(const SimResult& result, const SimOutputFolder& out);
