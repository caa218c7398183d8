#pragma once

#include <span>
#include <vector>

// The statistics a simulation's report rests on, each at 95 % confidence: a rate with its Wilson
// interval, a mean with its Student's t interval, percentiles, and for two outcomes of the same
// runs (paired: the same seeds on two contents, or two levels of the same runs) McNemar's exact
// test and Newcombe's interval for the difference. Holm's step-down keeps the chance of any false
// flag among many tests at 5 %. Pure functions of counts and values.
namespace simstats {

// The normal quantile of a two-sided 95 % interval.
inline constexpr double kZ95 = 1.959963984540054;
// The significance level of every flag and test.
inline constexpr double kAlpha = 0.05;

struct Interval {
    double lo = 0.0;
    double hi = 0.0;
};

// Wilson's score interval of `successes` out of `trials` (trials > 0): inside [0, 1], never
// empty at 0 or at `trials`, right at small counts where the normal interval is not.
[[nodiscard]] Interval Wilson(int successes, int trials);

struct Mean {
    int n = 0;
    double mean = 0.0;  // 0 when n is 0
    double lo = 0.0;    // the interval: the mean itself when n < 2 (no spread to go on)
    double hi = 0.0;
};
// The mean of the values with Student's t interval.
[[nodiscard]] Mean MeanOf(std::span<const double> values);

// Student's t quantile for a two-sided 95 % interval with `df` degrees of freedom (df >= 1).
[[nodiscard]] double StudentT95(int df);

// The p-th percentile (0..100) of `sorted` (ascending, not empty), linear between the two order
// statistics around it (the common "type 7" definition: the median of 1, 2, 3, 4 is 2.5).
[[nodiscard]] double Percentile(std::span<const double> sorted, double p);

// Two binary outcomes of the same runs: how many had both, the first only, the second only,
// neither.
struct Paired {
    int both = 0;
    int firstOnly = 0;
    int secondOnly = 0;
    int neither = 0;
    [[nodiscard]] int Runs() const { return both + firstOnly + secondOnly + neither; }
    // Counts one run's two outcomes.
    void Add(bool first, bool second) {
        both += first && second ? 1 : 0;
        firstOnly += first && !second ? 1 : 0;
        secondOnly += !first && second ? 1 : 0;
        neither += !first && !second ? 1 : 0;
    }
};
// McNemar's exact test: the two-sided p-value that the two outcomes are equally likely, from the
// discordant runs alone (a binomial test of firstOnly against secondOnly at one half). 1 when
// no run differs.
[[nodiscard]] double McNemarExact(const Paired& runs);
// Newcombe's interval (his method 10: Wilson intervals of the two rates, joined through their
// correlation) for the second rate minus the first. Needs Runs() > 0.
[[nodiscard]] Interval PairedDifference(const Paired& runs);

// Cochran and Armitage's test for a trend in rates over ordered groups (scores 0, 1, 2, ...):
// the z statistic (negative for a falling trend) and its two-sided p-value. It takes the groups
// as independent; for the same runs over several levels, whose outcomes go together, that
// makes it cautious.
struct Trend {
    double z = 0.0;
    double p = 1.0;
};
[[nodiscard]] Trend TrendTest(std::span<const int> successes, std::span<const int> trials);

// Holm's step-down over the p-values: which are significant with a family-wise error of kAlpha,
// and each one's adjusted p-value (to compare with kAlpha, at most 1).
struct Holm {
    std::vector<bool> significant;
    std::vector<double> adjusted;
};
[[nodiscard]] Holm HolmStepDown(std::span<const double> pValues);

}  // namespace simstats
