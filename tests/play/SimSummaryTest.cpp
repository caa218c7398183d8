// The simulator's sums from hand-made attempts, without playing: per level the runs that
// reached it, attempts, wins, first tries and their rates with intervals, time, stars (min <=
// mean <= max, counted over the wins), the balances after it; a level no run reached has no
// figure; spikes and slides flagged by significance, not by a step; per gun who bought it,
// could pay for it, owned it.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "play/Simulator.h"

namespace {

// An attempt at the campaign's level `campaignLevel` (from 1).
LevelAttempt Try(int campaignLevel, int attempt, bool won, int stars, double seconds, int cash = 0, int medals = 0) {
    LevelAttempt a;
    a.campaignLevel = campaignLevel;
    a.attempt = attempt;
    a.won = won;
    a.reason = won ? "" : "killed";
    a.stars = won ? stars : 0;
    a.seconds = seconds;
    a.cash = cash;
    a.medals = medals;
    return a;
}

// The campaign's first `count` levels, nothing counted.
SimCatalogue Levels(int count) {
    SimCatalogue catalogue;
    for (int i = 0; i < count; ++i) {
        LevelSummary level;
        level.chapter = 1;
        level.level = i + 1;
        level.campaignLevel = i + 1;
        catalogue.levels.push_back(level);
    }
    return catalogue;
}

SimResult Summed(const std::vector<std::vector<LevelAttempt>>& runs, SimCatalogue catalogue) {
    SimResult result;
    int number = 0;
    for (const auto& attempts : runs) {
        CampaignRun run;
        run.run = ++number;
        run.attempts = attempts;
        result.runs.push_back(run);
    }
    Summarize(result, std::move(catalogue));
    return result;
}

struct LevelWant {
    int reached = 0;
    int attempts = 0;
    int wins = 0;
    int firstTryWins = 0;
    double winRate = 0.0;
    double meanAttempts = 0.0;
    double meanSeconds = 0.0;
    double attemptsToWin = 0.0;
    double medianWinSeconds = 0.0;
    int starsMin = 0;
    double starsMean = 0.0;
    int starsMax = 0;
    int stars1 = 0;
    int stars2 = 0;
    int stars3 = 0;
    double meanCash = 0.0;
    double meanMedals = 0.0;
};

void ExpectInside(const simstats::Interval& interval, double value) {
    EXPECT_LE(0.0, interval.lo);
    EXPECT_LE(interval.lo, value + 1e-12);
    EXPECT_LE(value, interval.hi + 1e-12);
    EXPECT_LE(interval.hi, 1.0);
}

void ExpectLevel(const LevelSummary& got, const LevelWant& want) {
    EXPECT_EQ(got.reached, want.reached);
    EXPECT_EQ(got.attempts, want.attempts);
    EXPECT_EQ(got.wins, want.wins);
    EXPECT_EQ(got.firstTryWins, want.firstTryWins);
    EXPECT_DOUBLE_EQ(got.WinRate(), want.winRate);
    EXPECT_DOUBLE_EQ(got.MeanAttempts(), want.meanAttempts);
    EXPECT_DOUBLE_EQ(got.MeanSeconds(), want.meanSeconds);
    EXPECT_DOUBLE_EQ(got.attemptsToWin.mean, want.attemptsToWin);
    EXPECT_DOUBLE_EQ(got.winSeconds[1], want.medianWinSeconds);
    EXPECT_EQ(got.starsMin, want.starsMin);
    EXPECT_DOUBLE_EQ(got.stars.mean, want.starsMean);
    EXPECT_EQ(got.starsMax, want.starsMax);
    EXPECT_EQ(got.starCounts[1], want.stars1);
    EXPECT_EQ(got.starCounts[2], want.stars2);
    EXPECT_EQ(got.starCounts[3], want.stars3);
    EXPECT_DOUBLE_EQ(got.meanCash, want.meanCash);
    EXPECT_DOUBLE_EQ(got.meanMedals, want.meanMedals);
    // What holds of any summary, whatever the attempts.
    EXPECT_LE(got.wins, got.attempts);
    EXPECT_LE(got.reached, got.attempts);
    EXPECT_LE(got.firstTryWins, got.wins);
    EXPECT_LE(got.reached, got.runs);
    EXPECT_EQ(got.starCounts[0] + got.starCounts[1] + got.starCounts[2] + got.starCounts[3], got.wins);
    EXPECT_EQ(got.stars.n, got.wins);
    EXPECT_EQ(got.seconds.n, got.attempts);
    EXPECT_EQ(got.attemptsPerRun.n, got.reached);
    if (got.Reached()) {
        ExpectInside(got.WinRateInterval(), got.WinRate());
        ExpectInside(got.FirstTryInterval(), got.FirstTryWinRate());
        EXPECT_LE(got.seconds.lo, got.seconds.mean);
        EXPECT_LE(got.seconds.mean, got.seconds.hi);
    } else {
        // Unknown, not 0: every mean stands on no value.
        EXPECT_EQ(got.attempts, 0);
        EXPECT_EQ(got.seconds.n, 0);
        EXPECT_EQ(got.attemptsPerRun.n, 0);
    }
    if (got.wins > 0) {
        EXPECT_LE(got.starsMin, got.stars.mean);
        EXPECT_LE(got.stars.mean, got.starsMax);
        EXPECT_LE(got.winSeconds[0], got.winSeconds[1]);
        EXPECT_LE(got.winSeconds[1], got.winSeconds[2]);
        EXPECT_GE(got.attemptsToWin.mean, 1.0);
        ExpectInside(got.ThreeStarInterval(), got.ThreeStarShare());
    }
}

struct Case {
    const char* what;
    std::vector<std::vector<LevelAttempt>> runs;  // each run's attempts
    std::vector<LevelWant> levels;                // the three levels
};

TEST(SimSummary, EveryLevelFigureFromHandMadeAttemptsAndStarsAveragedOverTheWinsNotTheAttempts) {
    const std::vector<Case> cases = {
        // The mean once divided by the attempts: 1-1 showed 2 here with min = max = 3.
        {"every win with three stars, one after a loss",
         {{Try(1, 1, false, 0, 40.0, 200, 5), Try(1, 2, true, 3, 60.0, 300, 6)}, {Try(1, 1, true, 3, 50.0, 400, 8)}},
         {{.reached = 2, .attempts = 3, .wins = 2, .firstTryWins = 1, .winRate = 2.0 / 3.0, .meanAttempts = 1.5,
           .meanSeconds = 50.0, .attemptsToWin = 1.5, .medianWinSeconds = 55.0, .starsMin = 3, .starsMean = 3.0,
           .starsMax = 3, .stars3 = 2, .meanCash = 350.0, .meanMedals = 7.0},
          {}, {}}},
        {"one, two and three stars",
         {{Try(1, 1, true, 1, 30.0)}, {Try(1, 1, true, 2, 20.0)}, {Try(1, 1, true, 3, 40.0)}},
         {{.reached = 3, .attempts = 3, .wins = 3, .firstTryWins = 3, .winRate = 1.0, .meanAttempts = 1.0,
           .meanSeconds = 30.0, .attemptsToWin = 1.0, .medianWinSeconds = 30.0, .starsMin = 1, .starsMean = 2.0,
           .starsMax = 3, .stars1 = 1, .stars2 = 1, .stars3 = 1},
          {}, {}}},
        {"a level never won, and the levels after it never reached",
         {{Try(1, 1, false, 0, 10.0, 200, 5), Try(1, 2, false, 0, 20.0, 210, 5), Try(1, 3, false, 0, 30.0, 220, 5)}},
         {{.reached = 1, .attempts = 3, .wins = 0, .winRate = 0.0, .meanAttempts = 3.0, .meanSeconds = 20.0,
           .meanCash = 220.0, .meanMedals = 5.0},
          {}, {}}},
        {"a run that gives up at the second level beside one that goes on",
         {{Try(1, 1, true, 2, 40.0, 300, 6), Try(2, 1, false, 0, 20.0, 300, 6), Try(2, 2, false, 0, 10.0, 310, 6)},
          {Try(1, 1, true, 3, 20.0, 500, 7), Try(2, 1, true, 1, 60.0, 600, 8), Try(3, 1, true, 2, 90.0, 700, 9)}},
         {{.reached = 2, .attempts = 2, .wins = 2, .firstTryWins = 2, .winRate = 1.0, .meanAttempts = 1.0,
           .meanSeconds = 30.0, .attemptsToWin = 1.0, .medianWinSeconds = 30.0, .starsMin = 2, .starsMean = 2.5,
           .starsMax = 3, .stars2 = 1, .stars3 = 1, .meanCash = 400.0, .meanMedals = 6.5},
          {.reached = 2, .attempts = 3, .wins = 1, .firstTryWins = 1, .winRate = 1.0 / 3.0, .meanAttempts = 1.5,
           .meanSeconds = 30.0, .attemptsToWin = 1.0, .medianWinSeconds = 60.0, .starsMin = 1, .starsMean = 1.0,
           .starsMax = 1, .stars1 = 1, .meanCash = 455.0, .meanMedals = 7.0},
          {.reached = 1, .attempts = 1, .wins = 1, .firstTryWins = 1, .winRate = 1.0, .meanAttempts = 1.0,
           .meanSeconds = 90.0, .attemptsToWin = 1.0, .medianWinSeconds = 90.0, .starsMin = 2, .starsMean = 2.0,
           .starsMax = 2, .stars2 = 1, .meanCash = 700.0, .meanMedals = 9.0}}},
        {"won at the third attempt: three attempts to win",
         {{Try(1, 1, false, 0, 10.0), Try(1, 2, false, 0, 10.0), Try(1, 3, true, 1, 40.0)},
          {Try(1, 1, true, 3, 20.0)}},
         {{.reached = 2, .attempts = 4, .wins = 2, .firstTryWins = 1, .winRate = 0.5, .meanAttempts = 2.0,
           .meanSeconds = 20.0, .attemptsToWin = 2.0, .medianWinSeconds = 30.0, .starsMin = 1, .starsMean = 2.0,
           .starsMax = 3, .stars1 = 1, .stars3 = 1},
          {}, {}}},
        {"an attempt past the campaign's last level is left out",
         {{Try(1, 1, true, 2, 10.0, 300, 6), Try(4, 1, true, 3, 10.0, 900, 9)}},
         {{.reached = 1, .attempts = 1, .wins = 1, .firstTryWins = 1, .winRate = 1.0, .meanAttempts = 1.0,
           .meanSeconds = 10.0, .attemptsToWin = 1.0, .medianWinSeconds = 10.0, .starsMin = 2, .starsMean = 2.0,
           .starsMax = 2, .stars2 = 1, .meanCash = 300.0, .meanMedals = 6.0},
          {}, {}}},
        {"no runs", {}, {{}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SimResult result = Summed(c.runs, Levels(3));
        ASSERT_EQ(result.levels.size(), c.levels.size());
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(i + 1));
            EXPECT_EQ(result.levels[i].runs, static_cast<int>(c.runs.size()));
            ExpectLevel(result.levels[i], c.levels[i]);
        }
        EXPECT_TRUE(result.spikes.empty()) << "too few runs for any fall to be significant";
    }
}

// `runs` runs over the levels, each run's first try at level i won when `wins(run, i)`; a run
// that loses a level's first try wins its second, so every run reaches every level.
std::vector<std::vector<LevelAttempt>> FirstTries(int runs, int levels, const std::function<bool(int, int)>& wins) {
    std::vector<std::vector<LevelAttempt>> all;
    for (int r = 0; r < runs; ++r) {
        std::vector<LevelAttempt> attempts;
        for (int level = 1; level <= levels; ++level) {
            const bool first = wins(r, level);
            attempts.push_back(Try(level, 1, first, 3, 30.0));
            if (!first) attempts.push_back(Try(level, 2, true, 1, 30.0));
        }
        all.push_back(attempts);
    }
    return all;
}

// Runs 0 to 99 in an order of their own for each level: `Shuffled(r, level) < k` picks k of them.
int Shuffled(int run, int level) { return (run * 7919 + level * 104729) % 100; }

TEST(SimSummary, SpikesAndSlidesAreFlaggedBySignificanceNotByAStep) {
    struct Flags {
        const char* what;
        int runs;
        int levels;
        std::function<bool(int, int)> wins;
        std::vector<int> spikes;
        std::vector<std::pair<int, int>> slides;  // first and last level index
    };
    const std::vector<Flags> cases = {
        // A fall of 0.5 that a fixed step of 0.25 flagged, with too few runs to tell it from luck.
        {"a large fall of four runs is no spike", 4, 3, [](int r, int level) { return level != 2 || r < 2; }, {}, {}},
        {"the same fall over 60 runs is one", 60, 3, [](int r, int level) { return level != 2 || r < 30; }, {1}, {}},
        {"a small fall over 60 runs is none", 60, 3, [](int r, int level) { return level != 2 || r < 55; }, {}, {}},
        {"a rise is no spike, the fall after it is", 60, 3, [](int r, int level) { return level == 2 || r < 20; }, {2}, {}},
        // 0.60, 0.52, 0.44, 0.36 over 100 runs, each level's winners a different mix of them: no
        // step is significant (37 runs win the first level and lose the next, 29 the other way),
        // the slope over the four is.
        {"a steady slide no step flags", 100, 4, [](int r, int level) { return Shuffled(r, level) < 68 - 8 * level; }, {},
         {{0, 3}}},
        {"the same levels with one of them up again: no slide", 100, 4,
         [](int r, int level) { return Shuffled(r, level) < (level == 3 ? 58 : 68 - 8 * level); }, {}, {}},
    };
    for (const Flags& c : cases) {
        SCOPED_TRACE(c.what);
        const SimResult result = Summed(FirstTries(c.runs, c.levels, c.wins), Levels(c.levels));
        EXPECT_EQ(result.spikes, c.spikes);
        std::vector<std::pair<int, int>> slides;
        for (const SimSlide& slide : result.slides) slides.emplace_back(slide.first, slide.last);
        EXPECT_EQ(slides, c.slides);
        for (std::size_t i = 0; i < result.levels.size(); ++i) {
            const bool spiked = std::find(c.spikes.begin(), c.spikes.end(), static_cast<int>(i)) != c.spikes.end();
            EXPECT_EQ(result.levels[i].spike, spiked) << "level " << i + 1;
            EXPECT_EQ(result.levels[i].dropP < simstats::kAlpha, spiked) << "level " << i + 1;
        }
    }
}

TEST(SimSummary, EachGunCountsTheRunsThatBoughtItCouldPayForItAndOwnedItAtEachLevel) {
    const auto gun = [](std::string title, std::string currency, int price) {
        GunSummary summary;
        summary.title = std::move(title);
        summary.currency = std::move(currency);
        summary.price = price;
        return summary;
    };
    SimCatalogue catalogue = Levels(3);
    catalogue.guns = {gun("Pistol", "cash", 0), gun("Rifle", "cash", 250), gun("Sniper", "medals", 10)};

    SimResult result;
    CampaignRun bought;  // the rifle, before level 2
    bought.run = 1;
    bought.purchases = {{.run = 1, .gun = "Rifle", .beforeLevel = 2}};
    bought.mostCash = 300;
    bought.mostMedals = 3;
    bought.ledger = {{.source = "start", .item = "new profile", .cash = 200, .medals = 5, .cashAfter = 200, .medalsAfter = 5}};
    CampaignRun poor;  // short of the rifle; medals enough for the sniper, between two levels
    poor.run = 2;
    poor.mostCash = 100;
    poor.ledger = {{.source = "quest", .item = "a quest", .medals = 12, .cashAfter = 100, .medalsAfter = 12},
                   {.source = "purchase", .item = "an item", .medals = -4, .cashAfter = 100, .medalsAfter = 8}};
    CampaignRun justEnough;  // exactly the rifle's price, never spent
    justEnough.run = 3;
    justEnough.mostCash = 250;
    result.runs = {bought, poor, justEnough};

    Summarize(result, catalogue);
    struct GunWant {
        int bought;
        int affordable;
        std::vector<int> ownedBy;
    };
    const GunWant want[] = {{0, 3, {3, 3, 3}}, {1, 2, {0, 1, 1}}, {0, 1, {0, 0, 0}}};
    ASSERT_EQ(result.guns.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(result.guns[i].title);
        EXPECT_EQ(result.guns[i].bought, want[i].bought);
        EXPECT_EQ(result.guns[i].affordable, want[i].affordable);
        EXPECT_EQ(result.guns[i].ownedBy, want[i].ownedBy);
    }
}

// A table's rows: what a reader gets past the metadata line and the header.
std::vector<std::string> Rows(const std::string& table) {
    std::vector<std::string> rows;
    std::size_t at = 0;
    while (at < table.size()) {
        const std::size_t end = table.find('\n', at);
        rows.push_back(table.substr(at, end - at));
        at = end + 1;
    }
    return rows;
}

TEST(SimSummary, ALevelNoRunReachedIsEmptyInTheSummaryNeverZero) {
    const SimResult result = Summed({{Try(1, 1, false, 0, 10.0)}}, Levels(2));
    SimMeta meta;
    meta.fields = {{"skill", "0.5"}};
    const std::vector<std::string> rows = Rows(SummaryTable(result, meta));
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0], "# fpsgame-sim format=2 skill=0.5");
    EXPECT_EQ(rows[2].substr(0, 43), "1,1,\"\",1,1,1,0,0.000,0.000,0.793,0,0.000,0.");
    // Counts of the unreached level are 0; its rates, means and percentiles are empty.
    EXPECT_EQ(rows[3], "1,2,\"\",1,0,0,0,,,,0,,,,,,,,,,,,,,,,,,,0,0,0,,,,0,0,,,,,,,,");
}

}  // namespace
