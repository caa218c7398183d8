#pragma once

// Timing a figure beside its baseline in the same run: alternating batches of each, so that a
// machine that slows down part-way slows both, and the median batch of each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Median.h"

namespace bench {

// Nanoseconds per call of `call`, over one batch of `calls`.
template <class Call>
double TimeBatch(int calls, Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) call();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / calls;
}

// Each benchmark iteration times a batch of `ours`, then one of `baseline`; reports the median
// per call of each (ns, baseline_ns) and their ratio (x_baseline).
template <class Ours, class Baseline>
void AgainstBaseline(benchmark::State& state, int batch, Ours&& ours, Baseline&& baseline) {
    std::vector<double> oursNs;
    std::vector<double> theirsNs;
    for (auto _ : state) {
        oursNs.push_back(TimeBatch(batch, ours));
        theirsNs.push_back(TimeBatch(batch, baseline));
    }
    const double mine = Median(oursNs);
    const double theirs = Median(theirsNs);
    state.counters["ns"] = mine;
    state.counters["baseline_ns"] = theirs;
    state.counters["x_baseline"] = mine / theirs;
}

// Reports the medians of samples of ours and of the baseline, in `unit` ("us", "ms"), as
// median_<unit> and baseline_median_<unit>, with their ratio (x_baseline); answers our median.
inline double ReportMedians(benchmark::State& state, const std::string& unit, const std::vector<double>& ours,
                            const std::vector<double>& baseline) {
    const double mine = Median(ours);
    const double theirs = Median(baseline);
    state.counters["median_" + unit] = mine;
    state.counters["baseline_median_" + unit] = theirs;
    state.counters["x_baseline"] = mine / theirs;
    return mine;
}

}  // namespace bench
