#include "play/SimulatorStats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace simstats {

namespace {

// Student's t two-sided 95 % quantiles for 1 to 30 degrees of freedom; past them the
// Cornish-Fisher series around the normal quantile is good to four decimals.
constexpr std::array<double, 30> kT95 = {12.7062, 4.3027, 3.1824, 2.7764, 2.5706, 2.4469, 2.3646, 2.3060, 2.2622,
                                         2.2281,  2.2010, 2.1788, 2.1604, 2.1448, 2.1314, 2.1199, 2.1098, 2.1009,
                                         2.0930,  2.0860, 2.0796, 2.0739, 2.0687, 2.0639, 2.0595, 2.0555, 2.0518,
                                         2.0484,  2.0452, 2.0423};

}  // namespace

Interval Wilson(int successes, int trials) {
    if (trials <= 0) return {0.0, 1.0};
    const double n = trials;
    const double p = successes / n;
    const double z2 = kZ95 * kZ95;
    const double centre = p + z2 / (2.0 * n);
    const double half = kZ95 * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
    const double scale = 1.0 + z2 / n;
    return {std::max(0.0, (centre - half) / scale), std::min(1.0, (centre + half) / scale)};
}

double StudentT95(int df) {
    if (df < 1) df = 1;
    if (df <= static_cast<int>(kT95.size())) return kT95[static_cast<std::size_t>(df - 1)];
    const double z = kZ95;
    const double z3 = z * z * z;
    const double z5 = z3 * z * z;
    const double z7 = z5 * z * z;
    const double n = df;
    return z + (z3 + z) / (4.0 * n) + (5.0 * z5 + 16.0 * z3 + 3.0 * z) / (96.0 * n * n) +
           (3.0 * z7 + 19.0 * z5 + 17.0 * z3 - 15.0 * z) / (384.0 * n * n * n);
}

Mean MeanOf(std::span<const double> values) {
    Mean m;
    m.n = static_cast<int>(values.size());
    if (m.n == 0) return m;
    m.mean = std::accumulate(values.begin(), values.end(), 0.0) / m.n;
    m.lo = m.hi = m.mean;
    if (m.n < 2) return m;
    double squares = 0.0;
    for (const double v : values) squares += (v - m.mean) * (v - m.mean);
    const double half = StudentT95(m.n - 1) * std::sqrt(squares / (m.n - 1) / m.n);
    m.lo = m.mean - half;
    m.hi = m.mean + half;
    return m;
}

double Percentile(std::span<const double> sorted, double p) {
    if (sorted.empty()) return 0.0;
    const double at = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

double McNemarExact(const Paired& runs) {
    const int n = runs.firstOnly + runs.secondOnly;
    if (n == 0) return 1.0;
    const int k = std::min(runs.firstOnly, runs.secondOnly);
    // P(X <= k) for X ~ Binomial(n, 1/2), summed from its largest term (at k, as k <= n/2)
    // down, each term from the one above it, in proportion to that largest term: no factorial
    // is ever formed, whatever n.
    const double logLargest = std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) - n * std::log(2.0);
    double sum = 0.0;
    double term = 1.0;
    for (int i = k; i >= 0 && term > 1e-17 * sum; --i) {
        sum += term;
        term *= static_cast<double>(i) / static_cast<double>(n - i + 1);
    }
    return std::min(1.0, 2.0 * std::exp(logLargest) * sum);
}

Interval PairedDifference(const Paired& runs) {
    const double n = runs.Runs();
    if (n <= 0) return {-1.0, 1.0};
    // Newcombe's names: the rate of the first outcome p1 = (a + b) / n and of the second p2 =
    // (a + c) / n, with a both, b the first only, c the second only, d neither; here the
    // difference is p2 - p1.
    const double a = runs.both;
    const double b = runs.firstOnly;
    const double c = runs.secondOnly;
    const double d = runs.neither;
    const double p1 = (a + b) / n;
    const double p2 = (a + c) / n;
    const Interval w1 = Wilson(runs.both + runs.firstOnly, runs.Runs());
    const Interval w2 = Wilson(runs.both + runs.secondOnly, runs.Runs());
    // The correlation of the two outcomes, its numerator pulled half a run toward 0 when
    // positive (as the method has it, so the interval is not too narrow).
    const double denominator = (a + b) * (c + d) * (a + c) * (b + d);
    double numerator = a * d - b * c;
    if (numerator > 0.0) numerator = std::max(numerator - n / 2.0, 0.0);
    const double phi = denominator > 0.0 ? numerator / std::sqrt(denominator) : 0.0;
    const double diff = p2 - p1;
    const double below = std::sqrt(std::max(0.0, (p2 - w2.lo) * (p2 - w2.lo) - 2.0 * phi * (p2 - w2.lo) * (w1.hi - p1) +
                                                      (w1.hi - p1) * (w1.hi - p1)));
    const double above = std::sqrt(std::max(0.0, (w2.hi - p2) * (w2.hi - p2) - 2.0 * phi * (w2.hi - p2) * (p1 - w1.lo) +
                                                      (p1 - w1.lo) * (p1 - w1.lo)));
    return {std::max(-1.0, diff - below), std::min(1.0, diff + above)};
}

Trend TrendTest(std::span<const int> successes, std::span<const int> trials) {
    double total = 0.0;
    double won = 0.0;
    double scored = 0.0;
    double scoredSquares = 0.0;
    for (std::size_t i = 0; i < trials.size(); ++i) {
        total += trials[i];
        won += successes[i];
        scored += static_cast<double>(i) * trials[i];
        scoredSquares += static_cast<double>(i) * static_cast<double>(i) * trials[i];
    }
    if (total <= 0.0) return {};
    const double rate = won / total;
    double t = 0.0;
    for (std::size_t i = 0; i < trials.size(); ++i) t += static_cast<double>(i) * (successes[i] - trials[i] * rate);
    const double variance = rate * (1.0 - rate) * (scoredSquares - scored * scored / total);
    if (variance <= 0.0) return {};
    Trend trend;
    trend.z = t / std::sqrt(variance);
    trend.p = std::min(1.0, std::erfc(std::abs(trend.z) / std::sqrt(2.0)));
    return trend;
}

Holm HolmStepDown(std::span<const double> pValues) {
    const std::size_t m = pValues.size();
    Holm holm;
    holm.significant.assign(m, false);
    holm.adjusted.assign(m, 1.0);
    std::vector<std::size_t> order(m);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Ties keep their index order, so the result never depends on the sort's whims.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return pValues[x] < pValues[y]; });
    double running = 0.0;
    bool rejecting = true;
    for (std::size_t rank = 0; rank < m; ++rank) {
        const std::size_t i = order[rank];
        running = std::max(running, std::min(1.0, static_cast<double>(m - rank) * pValues[i]));
        holm.adjusted[i] = running;
        rejecting = rejecting && running < kAlpha;
        holm.significant[i] = rejecting;
    }
    return holm;
}

}  // namespace simstats
