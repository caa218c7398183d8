// The simulator's sums from hand-made attempts, without playing: per level the runs that
// reached it, attempts, wins and their rates, time, stars (min <= mean <= max, counted over the
// wins), the balances after it; the spikes; per gun who bought it, could pay for it, owned it.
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

// The campaign's first three levels, nothing counted.
std::vector<LevelSummary> ThreeLevels() {
    std::vector<LevelSummary> levels(3);
    for (int i = 0; i < 3; ++i) {
        levels[static_cast<std::size_t>(i)].chapter = 1;
        levels[static_cast<std::size_t>(i)].level = i + 1;
        levels[static_cast<std::size_t>(i)].campaignLevel = i + 1;
    }
    return levels;
}

struct LevelWant {
    int runs = 0;
    int attempts = 0;
    int wins = 0;
    double winRate = 0.0;
    double meanAttempts = 0.0;
    double meanSeconds = 0.0;
    int starsMin = 0;
    double starsMean = 0.0;
    int starsMax = 0;
    int stars1 = 0;
    int stars2 = 0;
    int stars3 = 0;
    double meanCash = 0.0;
    double meanMedals = 0.0;
};

struct Summed {
    const char* what;
    std::vector<std::vector<LevelAttempt>> runs;  // each run's attempts
    std::vector<LevelWant> levels;                // the three levels
    std::vector<int> spikes;
};

constexpr double kStep = 0.25;  // the spike step of every row

void ExpectLevel(const LevelSummary& got, const LevelWant& want) {
    EXPECT_EQ(got.runs, want.runs);
    EXPECT_EQ(got.attempts, want.attempts);
    EXPECT_EQ(got.wins, want.wins);
    EXPECT_DOUBLE_EQ(got.WinRate(), want.winRate);
    EXPECT_DOUBLE_EQ(got.MeanAttempts(), want.meanAttempts);
    EXPECT_DOUBLE_EQ(got.MeanSeconds(), want.meanSeconds);
    EXPECT_EQ(got.starsMin, want.starsMin);
    EXPECT_DOUBLE_EQ(got.starsMean, want.starsMean);
    EXPECT_EQ(got.starsMax, want.starsMax);
    EXPECT_EQ(got.starCounts[1], want.stars1);
    EXPECT_EQ(got.starCounts[2], want.stars2);
    EXPECT_EQ(got.starCounts[3], want.stars3);
    EXPECT_DOUBLE_EQ(got.meanCash, want.meanCash);
    EXPECT_DOUBLE_EQ(got.meanMedals, want.meanMedals);
    // What holds of any summary, whatever the attempts.
    EXPECT_LE(got.wins, got.attempts);
    EXPECT_LE(got.runs, got.attempts);
    EXPECT_GE(got.WinRate(), 0.0);
    EXPECT_LE(got.WinRate(), 1.0);
    EXPECT_EQ(got.starCounts[0] + got.starCounts[1] + got.starCounts[2] + got.starCounts[3], got.wins);
    if (got.wins > 0) {
        EXPECT_LE(got.starsMin, got.starsMean);
        EXPECT_LE(got.starsMean, got.starsMax);
    }
}

TEST(SimSummary, EveryLevelFigureFromHandMadeAttemptsAndStarsAveragedOverTheWinsNotTheAttempts) {
    const std::vector<Summed> cases = {
        // The mean once divided by the attempts: 1-1 showed 2 here with min = max = 3.
        {"every win with three stars, one after a loss",
         {{Try(1, 1, false, 0, 40.0, 200, 5), Try(1, 2, true, 3, 60.0, 300, 6)}, {Try(1, 1, true, 3, 50.0, 400, 8)}},
         {{.runs = 2, .attempts = 3, .wins = 2, .winRate = 2.0 / 3.0, .meanAttempts = 1.5, .meanSeconds = 50.0,
           .starsMin = 3, .starsMean = 3.0, .starsMax = 3, .stars3 = 2, .meanCash = 350.0, .meanMedals = 7.0},
          {}, {}},
         {}},
        {"one, two and three stars",
         {{Try(1, 1, true, 1, 30.0)}, {Try(1, 1, true, 2, 30.0)}, {Try(1, 1, true, 3, 30.0)}},
         {{.runs = 3, .attempts = 3, .wins = 3, .winRate = 1.0, .meanAttempts = 1.0, .meanSeconds = 30.0, .starsMin = 1,
           .starsMean = 2.0, .starsMax = 3, .stars1 = 1, .stars2 = 1, .stars3 = 1},
          {}, {}},
         {}},
        {"a level never won, and the levels after it never reached",
         {{Try(1, 1, false, 0, 10.0, 200, 5), Try(1, 2, false, 0, 20.0, 210, 5), Try(1, 3, false, 0, 30.0, 220, 5)}},
         {{.runs = 1, .attempts = 3, .wins = 0, .winRate = 0.0, .meanAttempts = 3.0, .meanSeconds = 20.0,
           .meanCash = 220.0, .meanMedals = 5.0},
          {}, {}},
         {}},
        {"a run that gives up at the second level beside one that goes on: a spike",
         {{Try(1, 1, true, 2, 40.0, 300, 6), Try(2, 1, false, 0, 20.0, 300, 6), Try(2, 2, false, 0, 10.0, 310, 6)},
          {Try(1, 1, true, 3, 20.0, 500, 7), Try(2, 1, true, 1, 60.0, 600, 8), Try(3, 1, true, 2, 90.0, 700, 9)}},
         {{.runs = 2, .attempts = 2, .wins = 2, .winRate = 1.0, .meanAttempts = 1.0, .meanSeconds = 30.0, .starsMin = 2,
           .starsMean = 2.5, .starsMax = 3, .stars2 = 1, .stars3 = 1, .meanCash = 400.0, .meanMedals = 6.5},
          {.runs = 2, .attempts = 3, .wins = 1, .winRate = 1.0 / 3.0, .meanAttempts = 1.5, .meanSeconds = 30.0,
           .starsMin = 1, .starsMean = 1.0, .starsMax = 1, .stars1 = 1, .meanCash = 455.0, .meanMedals = 7.0},
          {.runs = 1, .attempts = 1, .wins = 1, .winRate = 1.0, .meanAttempts = 1.0, .meanSeconds = 90.0, .starsMin = 2,
           .starsMean = 2.0, .starsMax = 2, .stars2 = 1, .meanCash = 700.0, .meanMedals = 9.0}},
         {1}},
        // 1 to 3/4 falls by the step exactly: no spike; 3/4 to 2/5 falls by more: a spike.
        {"a fall of exactly the step is no spike, one past it is",
         {{Try(1, 1, true, 3, 10.0), Try(2, 1, true, 3, 10.0), Try(3, 1, false, 0, 10.0), Try(3, 2, false, 0, 10.0),
           Try(3, 3, true, 1, 10.0)},
          {Try(1, 1, true, 3, 10.0), Try(2, 1, true, 3, 10.0), Try(3, 1, true, 1, 10.0)},
          {Try(1, 1, true, 3, 10.0), Try(2, 1, false, 0, 10.0), Try(2, 2, true, 2, 10.0), Try(3, 1, false, 0, 10.0)}},
         {{.runs = 3, .attempts = 3, .wins = 3, .winRate = 1.0, .meanAttempts = 1.0, .meanSeconds = 10.0, .starsMin = 3,
           .starsMean = 3.0, .starsMax = 3, .stars3 = 3},
          {.runs = 3, .attempts = 4, .wins = 3, .winRate = 0.75, .meanAttempts = 4.0 / 3.0, .meanSeconds = 10.0,
           .starsMin = 2, .starsMean = 8.0 / 3.0, .starsMax = 3, .stars2 = 1, .stars3 = 2},
          {.runs = 3, .attempts = 5, .wins = 2, .winRate = 0.4, .meanAttempts = 5.0 / 3.0, .meanSeconds = 10.0,
           .starsMin = 1, .starsMean = 1.0, .starsMax = 1, .stars1 = 2}},
         {2}},
        {"an attempt past the campaign's last level is left out",
         {{Try(1, 1, true, 2, 10.0, 300, 6), Try(4, 1, true, 3, 10.0, 900, 9)}},
         {{.runs = 1, .attempts = 1, .wins = 1, .winRate = 1.0, .meanAttempts = 1.0, .meanSeconds = 10.0, .starsMin = 2,
           .starsMean = 2.0, .starsMax = 2, .stars2 = 1, .meanCash = 300.0, .meanMedals = 6.0},
          {}, {}},
         {}},
        {"no runs", {}, {{}, {}, {}}, {}},
    };
    for (const Summed& c : cases) {
        SCOPED_TRACE(c.what);
        SimResult result;
        int number = 0;
        for (const auto& attempts : c.runs) {
            CampaignRun run;
            run.run = ++number;
            run.attempts = attempts;
            result.runs.push_back(run);
        }
        Summarize(result, ThreeLevels(), {}, kStep);
        ASSERT_EQ(result.levels.size(), c.levels.size());
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(i + 1));
            ExpectLevel(result.levels[i], c.levels[i]);
        }
        EXPECT_EQ(result.spikes, c.spikes);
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
    const std::vector<GunSummary> guns = {gun("Pistol", "cash", 0), gun("Rifle", "cash", 250), gun("Sniper", "medals", 10)};

    SimResult result;
    CampaignRun bought;  // the rifle, before level 2
    bought.run = 1;
    bought.purchases = {{.run = 1, .gun = "Rifle", .beforeLevel = 2}};
    bought.mostCash = 300;
    bought.mostMedals = 3;  // the start's 5 count, still short of 10
    CampaignRun poor;  // the start's 200 cash, short of the rifle; medals enough for the sniper
    poor.run = 2;
    poor.mostCash = 100;
    poor.mostMedals = 12;
    CampaignRun justEnough;  // exactly the rifle's price, never spent
    justEnough.run = 3;
    justEnough.mostCash = 250;
    result.runs = {bought, poor, justEnough};

    Summarize(result, ThreeLevels(), guns, kStep);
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

}  // namespace
