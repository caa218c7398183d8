// The statistics of the simulator's report against values worked by hand or published: Wilson's
// interval, Student's t, percentiles, McNemar's exact test, Newcombe's paired interval, the
// trend test and Holm's step-down, at their edges (no successes, all successes, no discordant
// runs) as well as inside.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "play/SimulatorStats.h"

namespace {

using simstats::Paired;

constexpr double kClose = 5e-4;

TEST(SimulatorStats, WilsonIntervalsStayInsideZeroAndOneAndNeverCollapse) {
    struct Row {
        int successes, trials;
        double lo, hi;
    };
    const Row rows[] = {
        {81, 263, 0.2553, 0.3662},  // the usual worked example
        {0, 10, 0.0, 0.2775},       // none: not [0, 0]
        {10, 10, 0.7225, 1.0},      // all: not [1, 1]
        {1, 2, 0.0945, 0.9055},
        {500, 1000, 0.4691, 0.5309},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.successes) + " of " + std::to_string(r.trials));
        const simstats::Interval w = simstats::Wilson(r.successes, r.trials);
        EXPECT_NEAR(w.lo, r.lo, kClose);
        EXPECT_NEAR(w.hi, r.hi, kClose);
    }
}

TEST(SimulatorStats, MeansCarryStudentsIntervalAndPercentilesInterpolate) {
    const double t[][2] = {{1, 12.7062}, {2, 4.3027}, {10, 2.2281}, {30, 2.0423}, {31, 2.0395}, {60, 2.0003},
                           {100, 1.9840}, {1000, 1.9623}};
    for (const auto& [df, want] : t) EXPECT_NEAR(simstats::StudentT95(static_cast<int>(df)), want, kClose) << df;

    const std::vector<double> values = {2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0};
    const simstats::Mean m = simstats::MeanOf(values);
    EXPECT_EQ(m.n, 8);
    EXPECT_DOUBLE_EQ(m.mean, 5.0);
    // The sample deviation is sqrt(32 / 7); the half-width t(7) * sd / sqrt(8).
    EXPECT_NEAR(m.hi - m.mean, 2.3646 * std::sqrt(32.0 / 7.0) / std::sqrt(8.0), kClose);
    EXPECT_NEAR(m.mean - m.lo, m.hi - m.mean, 1e-12);
    const simstats::Mean one = simstats::MeanOf(std::vector<double>{3.0});
    EXPECT_EQ(one.lo, 3.0);
    EXPECT_EQ(one.hi, 3.0);
    EXPECT_EQ(simstats::MeanOf(std::vector<double>{}).n, 0);

    const std::vector<double> sorted = {1.0, 2.0, 3.0, 4.0};
    EXPECT_DOUBLE_EQ(simstats::Percentile(sorted, 50), 2.5);
    EXPECT_DOUBLE_EQ(simstats::Percentile(sorted, 0), 1.0);
    EXPECT_DOUBLE_EQ(simstats::Percentile(sorted, 100), 4.0);
    EXPECT_DOUBLE_EQ(simstats::Percentile(sorted, 10), 1.3);
    EXPECT_DOUBLE_EQ(simstats::Percentile(std::vector<double>{7.0}, 90), 7.0);
}

TEST(SimulatorStats, PairedRunsAreTestedByMcNemarAndBoundedByNewcombe) {
    struct Row {
        const char* what;
        Paired runs;
        double p;
        double lo, hi;  // of the second rate minus the first
    };
    const Row rows[] = {
        // A published worked example: 1 both, 1 first only, 7 second only, 12 neither.
        {"a published example", {1, 1, 7, 12}, 0.0703, 0.0256, 0.5069},
        {"no run differs", {10, 0, 0, 10}, 1.0, -0.0898, 0.0898},
        {"as many each way", {20, 5, 5, 20}, 1.0, -0.1253, 0.1253},
        {"ten one way only", {0, 10, 0, 0}, 0.0020, -1.0, -0.6075},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_NEAR(simstats::McNemarExact(r.runs), r.p, kClose);
        const simstats::Interval d = simstats::PairedDifference(r.runs);
        EXPECT_NEAR(d.lo, r.lo, kClose);
        EXPECT_NEAR(d.hi, r.hi, kClose);
        const double diff = static_cast<double>(r.runs.secondOnly - r.runs.firstOnly) / r.runs.Runs();
        EXPECT_LE(d.lo, diff);
        EXPECT_GE(d.hi, diff);
    }
    // Many runs: no factorial overflows, the p-value stays a probability.
    EXPECT_NEAR(simstats::McNemarExact({0, 100000, 100000, 0}), 1.0, 1e-9);
    EXPECT_LT(simstats::McNemarExact({0, 100000, 99000, 0}), 0.05);
    EXPECT_GT(simstats::McNemarExact({0, 100000, 99000, 0}), 0.0);
}

TEST(SimulatorStats, TheTrendTestAndHolmsStepDown) {
    const std::vector<int> trials = {100, 100, 100, 100};
    const simstats::Trend falling = simstats::TrendTest(std::vector<int>{90, 75, 60, 45}, trials);
    EXPECT_LT(falling.z, 0.0);
    EXPECT_LT(falling.p, 1e-6);
    const simstats::Trend flat = simstats::TrendTest(std::vector<int>{60, 60, 60, 60}, trials);
    EXPECT_DOUBLE_EQ(flat.z, 0.0);
    EXPECT_DOUBLE_EQ(flat.p, 1.0);
    EXPECT_GT(simstats::TrendTest(std::vector<int>{10, 20, 30, 40}, trials).z, 0.0);
    EXPECT_DOUBLE_EQ(simstats::TrendTest(std::vector<int>{0, 0}, std::vector<int>{0, 0}).p, 1.0);

    // 0.01 x 3 = 0.03 < 0.05; then 0.03 x 2 = 0.06 and 0.04 x 1, both held at 0.06.
    const simstats::Holm holm = simstats::HolmStepDown(std::vector<double>{0.01, 0.04, 0.03});
    EXPECT_EQ(holm.significant, (std::vector<bool>{true, false, false}));
    EXPECT_NEAR(holm.adjusted[0], 0.03, 1e-12);
    EXPECT_NEAR(holm.adjusted[1], 0.06, 1e-12);
    EXPECT_NEAR(holm.adjusted[2], 0.06, 1e-12);
    EXPECT_TRUE(simstats::HolmStepDown(std::vector<double>{}).significant.empty());
}

}  // namespace
