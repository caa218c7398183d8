/*
 * Plays a campaign many times on worker threads, sums the runs up per level and per gun, and turns
 * the outcome into CSV tables. Simulate reads the catalogue of levels and guns, lets the workers
 * fill one slot of the result per run, and hands both to Summarize once the threads are joined.
 * Summarize counts and averages, then has the falls in the first-try win rate tested and flagged.
 * The table builders read a summed-up result and return text, and WriteTables puts that text in
 * the output folder. Each table opens with the line of metadata from SimMeta, followed by its
 * column names.
 */
#include "play/Simulator.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "catalogue/GameData.h"
#include "catalogue/StoreData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/kit/SolidPiece.h"
#include "platform/world/Solid.h"
#include "play/BuildId.h"
#include "play/GameApp.h"
#include "play/SimulatorOutput.h"
#include "platform/world/NavigationCache.h"

namespace {

// The root of a chapter scene that holds its levels.
constexpr const char* kLevelsRoot = "AllLevels";
// The progress bar's width in characters, and how often it is redrawn.
constexpr int kBarWidth = 30;
// Also the longest the main thread sleeps between two looks at the workers; a finished run wakes
// it sooner.
constexpr auto kRedraw = std::chrono::milliseconds(200);

// Counts the calling thread's own processor time, so the other workers and time spent waiting
// don't add to it. Two readings can be subtracted only when both were taken on the same thread.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The carriage return draws over the previous bar, and the spaces at the end cover what a longer
// one left behind. `done` must not exceed `total`, or the count of dots would turn negative.
void DrawProgress(std::ostream& out, int done, int total, double elapsed) {
    // Whole-number division rounds down: 10 of 40 runs fill 10 * 30 / 40 = 7 characters. With a
    // total of 0 the bar is full.
    const int filled = total > 0 ? done * kBarWidth / total : kBarWidth;
    std::string left = "...";
    // Assumes the remaining runs go at the pace so far: 10 of 40 runs in 5 s leaves 5 / 10 * 30 =
    // 15 s. Before the first run is done there is no pace, and dots stand in.
    if (done > 0) left = fmt::format("{:.0f} s left", elapsed / done * (total - done));
    out << fmt::format("\r[{}{}] {}/{} runs, {}   ", std::string(static_cast<std::size_t>(filled), '#'),
                       std::string(static_cast<std::size_t>(kBarWidth - filled), '.'), done, total, left)
        << std::flush;
}

// A figure as a table gives it: empty when it stands on no value.
std::string Known(int n, double value, int decimals) { return n > 0 ? fmt::format("{:.{}f}", value, decimals) : ""; }
// Fills three columns: the mean and its two bounds. Without values it still gives the two commas,
// so the columns after it don't shift.
std::string Known(const simstats::Mean& m, int decimals) {
    return m.n > 0 ? fmt::format("{:.{}f},{:.{}f},{:.{}f}", m.mean, decimals, m.lo, decimals, m.hi, decimals) : ",,";
}
// Also three columns, the share and its Wilson bounds: 3 of 4 starts with 0.750. No trials gives
// three empty columns rather than a division by zero.
std::string Rate(int successes, int trials) {
    if (trials <= 0) return ",,";
    const simstats::Interval w = simstats::Wilson(successes, trials);
    return fmt::format("{:.3f},{:.3f},{:.3f}", static_cast<double>(successes) / trials, w.lo, w.hi);
}

// The metadata line comes before the column names, so a CSV reader has to skip a line that starts
// with #.
std::string Header(const SimMeta& meta, const char* columns) { return meta.Line() + "\n" + columns + "\n"; }

}  // namespace

// The order of the fields here is the order in which Line and Caption give them.
SimMeta SimMeta::Of(const SimOptions& options, const std::string& contentDigest) {
    const CampaignOptions& c = options.campaign;
    SimMeta meta;
    meta.fields = {{"skill", fmt::format("{}", c.skill)},
                   {"seed", fmt::format("{}", c.seed)},
                   {"runs", fmt::format("{}", options.runs)},
                   {"max_attempts", fmt::format("{}", c.maxAttempts)}};
    // The key tells the two modes apart: level=3-2 for a single level, levels=5 for the first
    // five, levels=all when there is no limit.
    if (c.onlyChapter > 0) {
        meta.fields.emplace_back("level", fmt::format("{}-{}", c.onlyChapter, c.onlyLevel));
    } else {
        meta.fields.emplace_back("levels", c.levels > 0 ? fmt::format("{}", c.levels) : "all");
    }
    meta.fields.emplace_back("content", contentDigest);
    meta.fields.emplace_back("build", std::string(BuildId()));
    return meta;
}

// Pairs are separated by one space and aren't quoted, so a value holding a space couldn't be read
// back whole. The line has no newline at its end; callers add it.
std::string SimMeta::Line() const {
    std::string line = fmt::format("# fpsgame-sim format={}", kFormat);
    for (const auto& [key, value] : fields) line += fmt::format(" {}={}", key, value);
    return line;
}

std::string SimMeta::Caption() const {
    std::string caption;
    for (const auto& [key, value] : fields) {
        if (!caption.empty()) caption += ", ";
        // The first test matches any key that begins with "content", the second just "build".
        // Their values are cut to 8 characters to fit a plot's corner, while Line keeps them
        // whole.
        const bool digest = key.rfind("content", 0) == 0 || key == "build";
        caption += fmt::format("{} {}", key, digest ? value.substr(0, 8) : value);
    }
    return caption;
}

// Starts a game of its own to read the content and plays no run in it. The result holds the levels
// chosen by the options, with their outlines, and the guns. Throws when there is no GameData or
// when the single level asked for doesn't exist.
SimCatalogue ReadCatalogue(const CampaignOptions& options) {
    GameApp::Options game;
    game.freshProfile = true;
    game.contentDir = options.contentDir;
    game.navigation = options.navigation;
    GameApp app(std::move(game));
    app.Start();
    SimCatalogue catalogue;
    const GameData* data = GameData::instance(app.GetEngine());
    if (data == nullptr) throw std::runtime_error("the content has no GameData: no campaign to play");
    const std::vector<CampaignLevel> all = CampaignLevels(*data);
    const bool one = options.onlyChapter > 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const CampaignLevel& level = all[i];
        // For a single level, skips whatever isn't that chapter and level. Otherwise a positive
        // limit cuts by position: with 5, indexes 0 to 4 stay. A limit of 0 keeps the whole
        // campaign.
        if (one ? level.chapter != options.onlyChapter || level.level != options.onlyLevel
                : options.levels > 0 && static_cast<int>(i) >= options.levels) {
            continue;
        }
        LevelSummary summary;
        summary.chapter = level.chapter;
        summary.level = level.level;
        // The 1-based place in the whole campaign, not among the levels kept: the fifteenth level
        // simulated alone is still 15. The outlines below use it to find the scene, and Summarize
        // to match attempts.
        summary.campaignLevel = static_cast<int>(i) + 1;
        summary.title = level.title;
        catalogue.levels.push_back(summary);
    }
    // Each level's arena from above, from its chapter's scene as the game builds it: under the
    // scene's "AllLevels", child L is level L.
    std::map<std::string, std::unique_ptr<platform::Scene>> scenes;
    for (LevelSummary& summary : catalogue.levels) {
        const std::string& name = all[static_cast<std::size_t>(summary.campaignLevel - 1)].scene;
        auto& scene = scenes[name];
        // Levels that share a scene share one build: the entry is empty the first time a name is
        // met and reused afterwards.
        if (!scene) scene = app.GetEngine().Loader().BuildNow(name);
        const platform::SceneNode* levels = scene->FindRoot(kLevelsRoot);
        // A level without a node in its scene stays in the catalogue with an empty outline. The
        // level number is used directly as the child index, so level 1 reads child 1 and the
        // number must be below the child count.
        if (levels == nullptr || static_cast<std::size_t>(summary.level) >= levels->ChildCount()) continue;
        for (const platform::world::Solid& solid : platform::SolidPiece::SolidsUnder(levels->Child(static_cast<std::size_t>(summary.level)))) {
            const std::vector<platform::Vec3> corners = platform::world::Corners(solid);
            std::vector<GroundPoint> footprint;
            // Keeps the first four corners and drops their height, which leaves a shape on the
            // ground. Repeating the first point afterwards closes it, so four corners give five
            // points.
            for (std::size_t i = 0; i < 4 && i < corners.size(); ++i) footprint.push_back({corners[i].x, corners[i].z});
            if (!footprint.empty()) footprint.push_back(footprint.front());
            summary.outline.push_back(std::move(footprint));
        }
    }
    // Just the single-level mode treats an empty choice as an error, since there the user named
    // the level.
    if (one && catalogue.levels.empty()) {
        throw std::runtime_error(fmt::format("--level {}-{}: the campaign has no such level (it has {} chapters)",
                                             options.onlyChapter, options.onlyLevel, data->allStoryInformation.size()));
    }
    // Guns come from the first store entry alone. A missing or empty store gives a catalogue
    // without guns, not an error.
    if (const StoreData* store = StoreData::instance(app.GetEngine()); store != nullptr && !store->allStoreInformation.empty()) {
        for (const auto& gun : store->allStoreInformation.front().allInventroyInformation) {
            GunSummary summary;
            summary.title = gun.inventoryTitle;
            // Whatever isn't bought with medals counts as cash. Summarize compares this same text
            // to choose the balance, so both places must agree on it.
            summary.currency = gun.buyingType == InventoryGame::buyingType::Medal ? "medals" : "cash";
            summary.price = gun.inventoryPrice;
            catalogue.guns.push_back(summary);
        }
    }
    return catalogue;
}

namespace {

// What one level collects over the runs before it is summed up.
struct LevelValues {
    // One entry per run that tried the level, whether it won there or not.
    std::vector<double> attemptsPerRun;
    // One entry per won attempt: the number of the try that won.
    std::vector<double> attemptsToWin;
    // One entry per attempt, lost ones included.
    std::vector<double> seconds;
    // Won attempts only, kept apart from `seconds` because the percentiles describe wins.
    std::vector<double> winSeconds;
    std::vector<double> stars;
    std::vector<double> hpLeft;
    std::vector<double> damageTaken;
    std::vector<double> kills;
    std::vector<double> healthPacks;
};

// Each level's first-try outcome of the runs that reached `later`, beside the same runs' at
// `earlier`: the pairs of the test of a fall between the two.
simstats::Paired FirstTriesOf(const std::vector<std::vector<signed char>>& firstTry, std::size_t earlier, std::size_t later) {
    simstats::Paired paired;
    for (const auto& run : firstTry) {
        // A run that didn't reach one of the two levels has no pair to give, so both levels are
        // judged on the same runs.
        if (run[later] < 0 || run[earlier] < 0) continue;
        // Winning the earlier level and losing the later one counts in firstOnly, which makes
        // firstOnly the number of runs that fell.
        paired.Add(run[earlier] > 0, run[later] > 0);
    }
    return paired;
}

// Appends to result.spikes and result.slides, so both must be empty on entry. It reads `reached`
// and `firstTryWins` of each level, so the counting must be done by then.
void FlagFalls(SimResult& result, const std::vector<std::vector<signed char>>& firstTry) {
    std::vector<LevelSummary>& levels = result.levels;
    const std::size_t count = levels.size();
    // Spikes: each level against the one before, for the same runs.
    std::vector<double> drops;
    for (std::size_t i = 1; i < count; ++i) {
        const simstats::Paired paired = FirstTriesOf(firstTry, i - 1, i);
        // Only a fall can be a spike: with 12 runs falling and 3 rising the test is made, with 3
        // falling and 12 rising the level gets 1. The entry is added either way, which keeps
        // drops[i - 1] belonging to level i.
        drops.push_back(paired.firstOnly > paired.secondOnly ? simstats::McNemarExact(paired) : 1.0);
    }
    // One test per pair of neighbours would flag some by chance alone, so the p-values are
    // corrected for their number.
    const simstats::Holm spikes = simstats::HolmStepDown(drops);
    for (std::size_t i = 1; i < count; ++i) {
        levels[i].dropP = spikes.adjusted[i - 1];
        levels[i].spike = spikes.significant[i - 1];
        // Stores the index into result.levels, not the campaign level's number.
        if (levels[i].spike) result.spikes.push_back(static_cast<int>(i));
    }
    // Slides: windows whose first-try rate falls at every step, tested as a trend.
    std::vector<std::size_t> windows;
    std::vector<double> trends;
    // The sum on the left avoids subtracting from an unsigned count, so fewer levels than a window
    // simply give no window.
    for (std::size_t first = 0; first + kSlideLevels <= count; ++first) {
        std::vector<int> won;
        std::vector<int> reached;
        bool falling = true;
        for (std::size_t i = first; i < first + kSlideLevels; ++i) {
            // Reached() is checked before the rates are compared, and an earlier failure stops the
            // chain, so both rates stand on at least one run. The fall has to be strict: two equal
            // rates end the window.
            falling = falling && levels[i].Reached() &&
                      (i == first || levels[i].FirstTryWinRate() < levels[i - 1].FirstTryWinRate());
            won.push_back(levels[i].firstTryWins);
            reached.push_back(levels[i].reached);
        }
        // Windows that don't fall are left out of the correction as well, and `windows` and
        // `trends` stay in step.
        if (!falling) continue;
        const simstats::Trend trend = simstats::TrendTest(won, reached);
        windows.push_back(first);
        // A negative z is a downward trend; other signs get 1 and can't become significant.
        trends.push_back(trend.z < 0.0 ? trend.p : 1.0);
    }
    const simstats::Holm slides = simstats::HolmStepDown(trends);
    for (std::size_t w = 0; w < windows.size(); ++w) {
        if (!slides.significant[w]) continue;
        const int first = static_cast<int>(windows[w]);
        const int last = first + kSlideLevels - 1;
        // Overlapping windows are one slide.
        if (!result.slides.empty() && result.slides.back().last >= first) {
            // The windows come in rising order, so the slide can only grow at its end. If
            // kSlideLevels were 3, windows 2 to 4 and 4 to 6 would share level 4 and become 2 to
            // 6, while 2 to 4 and 5 to 7 would stay two slides. The joined slide keeps the smaller
            // p.
            result.slides.back().last = last;
            result.slides.back().p = std::min(result.slides.back().p, slides.adjusted[w]);
        } else {
            result.slides.push_back({first, last, slides.adjusted[w]});
        }
    }
    // Done after the joining, so a long slide marks its final level alone and not the end of each
    // window in it.
    for (const SimSlide& slide : result.slides) levels[static_cast<std::size_t>(slide.last)].slide = true;
}

}  // namespace

// Rebuilds the summary from result.runs, which must be filled. Levels and guns are replaced by the
// catalogue's and the totals are reset, so calling it again with a fresh catalogue doesn't count
// twice.
void Summarize(SimResult& result, SimCatalogue catalogue) {
    result.levels = std::move(catalogue.levels);
    result.guns = std::move(catalogue.guns);
    result.spikes.clear();
    result.slides.clear();
    result.stars = {};
    result.finished = 0;
    const std::size_t levelCount = result.levels.size();
    // A campaign level's place among the summed ones.
    std::map<int, std::size_t> place;
    for (std::size_t i = 0; i < levelCount; ++i) place[result.levels[i].campaignLevel] = i;
    std::vector<LevelValues> values(levelCount);
    // Per run and level: 1 won at the first try, 0 lost it, -1 never reached.
    std::vector<std::vector<signed char>> firstTry(result.runs.size(), std::vector<signed char>(levelCount, -1));
    for (auto& gun : result.guns) gun.ownedBy.assign(levelCount, 0);

    for (std::size_t r = 0; r < result.runs.size(); ++r) {
        const CampaignRun& run = result.runs[r];
        result.finished += run.finished ? 1 : 0;
        std::map<std::size_t, const LevelAttempt*> lastAttempt;
        std::vector<int> tries(levelCount, 0);
        for (const LevelAttempt& attempt : run.attempts) {
            const auto found = place.find(attempt.campaignLevel);
            // An attempt at a level outside the catalogue is ignored.
            if (found == place.end()) continue;
            const std::size_t index = found->second;
            LevelSummary& level = result.levels[index];
            LevelValues& v = values[index];
            // Tries are numbered from 1, so the first one marks that the run reached the level,
            // and a run counts once however often it retries.
            if (attempt.attempt == 1) {
                ++level.reached;
                firstTry[r][index] = attempt.won ? 1 : 0;
                level.firstTryWins += attempt.won ? 1 : 0;
            }
            ++tries[index];
            ++level.attempts;
            v.seconds.push_back(attempt.seconds);
            v.damageTaken.push_back(attempt.damageTaken);
            v.kills.push_back(attempt.kills);
            v.healthPacks.push_back(attempt.healthPacks);
            // Overwritten by each later try, so the last in the run's order remains.
            lastAttempt[index] = &attempt;
            // From here on the figures are for wins only. A loss for a reason other than these two
            // counts as an attempt but in neither column.
            if (!attempt.won) {
                level.killed += attempt.reason == "killed" ? 1 : 0;
                level.timedOut += attempt.reason == "time" ? 1 : 0;
                continue;
            }
            // Must run before the count of wins goes up: with no win yet, the first one sets the
            // minimum whatever starsMin held.
            if (level.wins == 0 || attempt.stars < level.starsMin) level.starsMin = attempt.stars;
            level.starsMax = std::max(level.starsMax, attempt.stars);
            ++level.wins;
            // The clamp keeps the index within 0 to 3, so a value of 5 would be counted as 3
            // stars.
            ++level.starCounts[std::clamp(attempt.stars, 0, 3)];
            ++result.stars.wins;
            ++result.stars.counts[static_cast<std::size_t>(std::clamp(attempt.stars, 0, 3))];
            v.attemptsToWin.push_back(attempt.attempt);
            v.winSeconds.push_back(attempt.seconds);
            v.stars.push_back(attempt.stars);
            v.hpLeft.push_back(attempt.hpLeft);
        }
        for (std::size_t i = 0; i < levelCount; ++i) {
            if (tries[i] > 0) values[i].attemptsPerRun.push_back(tries[i]);
        }
        for (const auto& [index, attempt] : lastAttempt) {
            // A sum for now; it's divided by `reached` once the runs are counted.
            result.levels[index].meanCash += attempt->cash;
            result.levels[index].meanMedals += attempt->medals;
        }
        for (auto& gun : result.guns) {
            const auto bought = std::find_if(run.purchases.begin(), run.purchases.end(),
                                             [&](const GunPurchase& p) { return p.gun == gun.title; });
            const bool free = gun.price == 0;
            // What the run could pay at its richest: the start's balances or any after a change.
            int balance = gun.currency == "medals" ? run.mostMedals : run.mostCash;
            for (const LedgerEntry& entry : run.ledger) {
                // Takes the peak, not the end: after balances of 1200 and then 300, a gun at 1000
                // counts as affordable even if the run never bought it.
                balance = std::max(balance, gun.currency == "medals" ? entry.medalsAfter : entry.cashAfter);
            }
            if (bought != run.purchases.end()) ++gun.bought;
            if (free || bought != run.purchases.end() || balance >= gun.price) ++gun.affordable;
            // The first campaign level at which the run owns the gun: 1 for a free one, the level
            // it was bought before otherwise, and 0 for never. Bought before level 4, it counts as
            // owned at level 4 and at each later one.
            const int from = free ? 1 : (bought != run.purchases.end() ? bought->beforeLevel : 0);
            if (from == 0) continue;
            for (std::size_t i = 0; i < levelCount; ++i) {
                if (result.levels[i].campaignLevel >= from) ++gun.ownedBy[i];
            }
        }
    }
    for (std::size_t i = 0; i < levelCount; ++i) {
        LevelSummary& level = result.levels[i];
        LevelValues& v = values[i];
        level.runs = static_cast<int>(result.runs.size());
        level.attemptsPerRun = simstats::MeanOf(v.attemptsPerRun);
        level.attemptsToWin = simstats::MeanOf(v.attemptsToWin);
        level.seconds = simstats::MeanOf(v.seconds);
        level.stars = simstats::MeanOf(v.stars);
        level.hpLeft = simstats::MeanOf(v.hpLeft);
        level.damageTaken = simstats::MeanOf(v.damageTaken);
        level.kills = simstats::MeanOf(v.kills);
        level.healthPacks = simstats::MeanOf(v.healthPacks);
        // Percentile is handed the times in ascending order. Without a win, winSeconds keeps its
        // initial values, and SummaryTable leaves those columns empty.
        std::sort(v.winSeconds.begin(), v.winSeconds.end());
        if (!v.winSeconds.empty()) {
            level.winSeconds = {simstats::Percentile(v.winSeconds, 10), simstats::Percentile(v.winSeconds, 50),
                                simstats::Percentile(v.winSeconds, 90)};
        }
        // Turns the sums into means; a level no run reached is left alone, which avoids dividing
        // by zero.
        if (level.reached > 0) {
            level.meanCash /= level.reached;
            level.meanMedals /= level.reached;
        }
    }
    FlagFalls(result, firstTry);
}

// Blocks until the workers have stopped. An exception from a run, or a recording that failed, is
// thrown from here on the caller's thread, and no result is returned then.
SimResult Simulate(const SimOptions& options) {
    if (options.runs < 1) throw std::runtime_error("--runs must be at least 1");
    SimOptions shared = options;
    // One navigation cache serves the catalogue's game and the workers' runs; a cache the caller
    // supplied is used as it is. Working on a copy leaves the caller's options unchanged.
    if (!shared.campaign.navigation) shared.campaign.navigation = std::make_shared<platform::world::NavigationCache>();
    // Read before any thread starts, so a level that doesn't exist is reported without playing a
    // run.
    SimCatalogue catalogue = ReadCatalogue(shared.campaign);

    SimResult result;
    // More threads than runs would have nothing to do: 8 jobs for 3 runs become 3. The check above
    // guarantees that the upper bound is at least 1.
    result.jobs = std::clamp(options.jobs, 1, options.runs);
    // Sized up front so that each worker writes to its own slot without the lock, and so that the
    // runs stay in order whichever finishes first.
    result.runs.resize(static_cast<std::size_t>(options.runs));
    std::vector<double> cpu(static_cast<std::size_t>(options.runs), 0.0);
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;
    std::exception_ptr failure;

    const auto start = std::chrono::steady_clock::now();
    auto worker = [&] {
        // The atomic counter gives each index to one worker only. A slow run holds up its own
        // thread alone, while the others go on taking the next.
        for (int i = next++; i < options.runs; i = next++) {
            const double before = ThreadCpuSeconds();
            try {
                const int run = i + 1;
                // Runs are numbered from 1, so the chosen run gets a file path and the others an
                // empty one.
                const std::filesystem::path record =
                    run == options.recordRun ? options.recordDir / fmt::format("run-{}.jsonl", run) : std::filesystem::path();
                result.runs[static_cast<std::size_t>(i)] = PlayCampaign(shared.campaign, run, record);
            } catch (...) {
                const std::lock_guard lock(mutex);
                // Keeps the first failure only. Setting the counter to the end stops new runs from
                // being taken, while those already under way finish.
                if (!failure) failure = std::current_exception();
                next = options.runs;
            }
            cpu[static_cast<std::size_t>(i)] = ThreadCpuSeconds() - before;
            // The lock in the catch block has been released by now, so a failed run can take the
            // mutex again here. It counts as done too.
            const std::lock_guard lock(mutex);
            ++done;
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < result.jobs; ++j) threads.emplace_back(worker);
    {
        // The lock lives in this inner block so that it's released before the joins; a worker
        // still waiting to count its run would otherwise never end. Waiting on the condition lets
        // go of it as well.
        std::unique_lock lock(mutex);
        while (done < options.runs && !failure) {
            changed.wait_for(lock, kRedraw);
            // The full bar is left to the end, so it's drawn once and with the final time.
            if (options.progress != nullptr && done < options.runs) {
                const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                DrawProgress(*options.progress, done, options.runs, elapsed);
            }
        }
    }
    // The joins come before the rethrow, since destroying a thread that hasn't been joined ends
    // the program. After them the slots can be read without the lock.
    for (auto& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (options.progress != nullptr) {
        DrawProgress(*options.progress, options.runs, options.runs, result.wallSeconds);
        *options.progress << '\n';
    }
    // A recording that failed didn't stop its run; it's raised here, after the other runs have
    // ended.
    for (const CampaignRun& run : result.runs) {
        if (!run.recordingFailure.empty()) throw SimOutputFolder::WriteFailed(run.recordingFailure);
    }
    double total = 0.0;
    for (const double seconds : cpu) total += seconds;
    result.cpuSecondsPerRun = total / options.runs;
    Summarize(result, std::move(catalogue));
    return result;
}

// Quotes a text when it holds a comma, a quote or a newline, or when `always` is set, and doubles
// the quotes inside: say "hi" becomes "say ""hi""".
std::string CsvText(const std::string& text, bool always) {
    if (!always && text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string out = "\"";
    for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string RunsTable(const SimResult& result, const SimMeta& meta) {
    std::string table = Header(meta,
                               "run,chapter,level,attempt,won,reason,seconds,stars,accuracy,rounds,hits,kills,hp_left,"
                               "damage_taken,health_packs,cash,medals,gun");
    // One line per attempt, in the order of the runs and then of their attempts, so the same runs
    // give the same rows whatever the number of threads.
    for (const CampaignRun& run : result.runs) {
        for (const LevelAttempt& a : run.attempts) {
            table += fmt::format("{},{},{},{},{},{},{:.2f},{},{:.1f},{},{},{},{:.1f},{:.1f},{},{},{},{}\n", a.run, a.chapter,
                                 a.level, a.attempt, a.won ? 1 : 0, a.reason, a.seconds, a.stars, a.accuracy, a.rounds,
                                 a.hits, a.kills, a.hpLeft, a.damageTaken, a.healthPacks, a.cash, a.medals, CsvText(a.gun));
        }
    }
    return table;
}

std::string SummaryTable(const SimResult& result, const SimMeta& meta) {
    std::string table = Header(
        meta,
        "chapter,level,title,runs,reached,attempts,wins,win_rate,win_rate_lo,win_rate_hi,first_try_wins,"
        "first_try_win_rate,first_try_lo,first_try_hi,attempts_to_win,attempts_to_win_lo,attempts_to_win_hi,"
        "mean_attempts,mean_seconds,mean_seconds_lo,mean_seconds_hi,win_seconds_p10,win_seconds_p50,win_seconds_p90,"
        "stars_min,stars_mean,stars_mean_lo,stars_mean_hi,stars_max,stars_1,stars_2,stars_3,three_star_share,"
        "three_star_lo,three_star_hi,killed,timed_out,hp_left,damage_taken,kills,health_packs,cash,medals,drop_p,flag");
    for (const LevelSummary& l : result.levels) {
        const int won = l.wins;
        // A level can carry both marks, written "spike slide"; with neither, the column is empty.
        std::string flag = l.spike ? "spike" : "";
        if (l.slide) flag += flag.empty() ? "slide" : " slide";
        // 33 values fill 45 columns: the three calls of Rate and the three of Known on a whole
        // mean give three columns each, commas included. A new column needs its place in both the
        // header and this list. drop_p stays empty for the first level, which has none before it,
        // and for a level no run reached.
        table += fmt::format(
            "{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}\n",
            l.chapter, l.level, CsvText(l.title, true), l.runs, l.reached, l.attempts, l.wins, Rate(l.wins, l.attempts),
            l.firstTryWins, Rate(l.firstTryWins, l.reached), Known(l.attemptsToWin, 2),
            Known(l.attemptsPerRun.n, l.attemptsPerRun.mean, 2), Known(l.seconds, 1), Known(won, l.winSeconds[0], 1),
            Known(won, l.winSeconds[1], 1), Known(won, l.winSeconds[2], 1), won > 0 ? std::to_string(l.starsMin) : "",
            Known(l.stars, 2), won > 0 ? std::to_string(l.starsMax) : "", l.starCounts[1], l.starCounts[2],
            l.starCounts[3], Rate(l.starCounts[3], won), l.killed, l.timedOut, Known(l.hpLeft.n, l.hpLeft.mean, 1),
            Known(l.damageTaken.n, l.damageTaken.mean, 1), Known(l.kills.n, l.kills.mean, 2),
            Known(l.healthPacks.n, l.healthPacks.mean, 2), Known(l.reached, l.meanCash, 1),
            Known(l.reached, l.meanMedals, 2), &l != &result.levels.front() && l.Reached() ? fmt::format("{:.4f}", l.dropP) : "",
            flag);
    }
    return table;
}

std::string PurchasesTable(const SimResult& result, const SimMeta& meta) {
    std::string table = Header(meta, "run,gun,before_level");
    for (const CampaignRun& run : result.runs) {
        // A run that bought nothing has no line here, so the number of runs can't be taken from
        // this table.
        for (const GunPurchase& p : run.purchases) table += fmt::format("{},{},{}\n", p.run, CsvText(p.gun), p.beforeLevel);
    }
    return table;
}

std::string LedgerTable(const SimResult& result, const SimMeta& meta) {
    std::string table = Header(meta,
                               "run,chapter,level,attempt,source,item,cash,medals,health_packs,cash_after,"
                               "medals_after,health_packs_after");
    for (const CampaignRun& run : result.runs) {
        for (const LedgerEntry& e : run.ledger) {
            // The item is quoted when it needs to be; the source is written as it stands, so it
            // must hold no comma.
            table += fmt::format("{},{},{},{},{},{},{},{},{},{},{},{}\n", e.run, e.chapter, e.level, e.attempt, e.source,
                                 CsvText(e.item),
                                 e.cash, e.medals, e.healthPacks, e.cashAfter, e.medalsAfter, e.healthPacksAfter);
        }
    }
    return table;
}

std::string HitsTable(const SimResult& result, const SimMeta& meta) {
    std::string table = Header(meta, "run,chapter,level,attempt,kind,x,z");
    for (const CampaignRun& run : result.runs) {
        for (const LevelAttempt& a : run.attempts) {
            // One line per hit, with the ground position stored in hitFrom. A death adds a line of
            // its own after the attempt's hits, told apart by the `kind` column.
            for (const GroundPoint& p : a.hitFrom) {
                table += fmt::format("{},{},{},{},hit,{:.1f},{:.1f}\n", a.run, a.chapter, a.level, a.attempt, p.x, p.z);
            }
            if (a.died) {
                table += fmt::format("{},{},{},{},death,{:.1f},{:.1f}\n", a.run, a.chapter, a.level, a.attempt, a.death.x,
                                     a.death.z);
            }
        }
    }
    return table;
}

// The names are fixed, so a second call on the same folder writes the same five files. A write
// that throws stops the ones after it.
void WriteTables(const SimResult& result, const SimMeta& meta, const SimOutputFolder& out) {
    out.Write("runs.csv", RunsTable(result, meta));
    out.Write("summary.csv", SummaryTable(result, meta));
    out.Write("purchases.csv", PurchasesTable(result, meta));
    out.Write("ledger.csv", LedgerTable(result, meta));
    out.Write("hits.csv", HitsTable(result, meta));
}
