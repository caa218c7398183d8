// A recording's digests of many parts, as a scene of many roots makes them: comparing two
// digests of 100,000 parts, in the same order and in another, beside the same comparison of
// 1,000 parts timed in the same run, per part. Linear work keeps the ratio near 1 (the goal: at
// most 3, as 100,000 parts no longer sit in the caches 1,000 do); the comparison that looked
// each part up among all the other's made it a hundred, 7.9 s for the 100,000. And reading a
// recording whose digests hold 100,000 parts, beside the same lines parsed as plain JSON, what
// no reader can do without (the goal: x_baseline at most 3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Baseline.h"
#include "play/Recording.h"
#include "play/StateDigest.h"

namespace {

constexpr double kCompareGoal = 3.0;
constexpr double kReadGoal = 3.0;
constexpr int kManyParts = 100000;
constexpr int kFewParts = 1000;

StateDigest ManyParts(int parts) {
    StateDigest digest;
    for (int i = 0; i < parts; ++i) digest.parts.emplace_back(fmt::format("scene /Root{}", i), fmt::format("{:016x}", i * 7919u));
    return digest;
}

// The other digest's parts in the same order (a replay that agrees), or in the reverse one
// (compared by name).
StateDigest Other(const StateDigest& digest, bool reversed) {
    StateDigest other = digest;
    if (reversed) std::reverse(other.parts.begin(), other.parts.end());
    return other;
}

void BM_DigestDifferences(benchmark::State& state) {
    const bool reversed = state.range(0) != 0;
    const StateDigest many = ManyParts(kManyParts);
    const StateDigest manyOther = Other(many, reversed);
    const StateDigest few = ManyParts(kFewParts);
    const StateDigest fewOther = Other(few, reversed);
    std::size_t found = 0;
    // Per part: the few are compared as many times as make up as many parts.
    bench::AgainstBaseline(
        state, 1, [&] { found += many.Differences(manyOther).size(); },
        [&] {
            for (int i = 0; i < kManyParts / kFewParts; ++i) found += few.Differences(fewOther).size();
        });
    benchmark::DoNotOptimize(found);
    state.counters["parts"] = kManyParts;
    state.counters["x_goal"] = state.counters["x_baseline"] / kCompareGoal;
    state.SetLabel(std::string(reversed ? "in another order" : "in the same order") +
                   "; baseline: digests of 1,000 parts compared, per part; goal: x_baseline <= 3");
}
BENCHMARK(BM_DigestDifferences)->Arg(0)->Arg(1)->Iterations(10);

// A recording of one digest frame and its end, each digest of `parts` parts.
std::string RecordingOf(int parts) {
    const StateDigest digest = ManyParts(parts);
    Recording header;
    header.build = "0123456789abcdef";
    header.content = "0123456789abcdef";
    std::string text = Recording::HeaderLine(header) + "\n" + Recording::StepLine(0, 1.0 / 60.0) + "\n";
    for (std::uint64_t frame = 1; frame < Recording::kDigestInterval; ++frame) text += Recording::HashLine(frame, frame) + "\n";
    text += Recording::DigestLine(Recording::kDigestInterval, digest, false) + "\n";
    return text + Recording::DigestLine(Recording::kDigestInterval, digest, true) + "\n";
}

void BM_ReadRecording(benchmark::State& state) {
    const std::string text = RecordingOf(static_cast<int>(state.range(0)));
    std::size_t parts = 0;
    bench::AgainstBaseline(
        state, 1,
        [&] {
            std::istringstream in(text);
            parts += Recording::Parse(in, "bench").end.state.parts.size();
        },
        [&] {
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) parts += nlohmann::json::parse(line).size();
        });
    benchmark::DoNotOptimize(parts);
    state.counters["parts"] = static_cast<double>(state.range(0));
    state.counters["x_goal"] = state.counters["x_baseline"] / kReadGoal;
    state.SetLabel("baseline: the same lines parsed as JSON; goal: x_baseline <= 3");
}
BENCHMARK(BM_ReadRecording)->Arg(kManyParts)->Iterations(5);

}  // namespace
