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
#include "play/GameApp.h"
#include "play/SimulatorOutput.h"
#include "platform/world/NavigationCache.h"

namespace {

// The progress bar's width in characters, and how often it is redrawn.
constexpr int kBarWidth = 30;
constexpr auto kRedraw = std::chrono::milliseconds(200);
// The balances of a new profile (CreatePlayerPrefab): what every run can pay from the start.
constexpr int kStartCash = 200;
constexpr int kStartMedals = 5;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Catalogue {
    std::vector<LevelSummary> levels;
    std::vector<GunSummary> guns;
};

// The campaign's levels and the store's guns, read from a game started on the content.
Catalogue ReadCatalogue(const SimOptions& options) {
    GameApp::Options game;
    game.freshProfile = true;
    game.contentDir = options.campaign.contentDir;
    GameApp app(std::move(game));
    app.Start();
    Catalogue catalogue;
    const GameData* data = GameData::instance(app.GetEngine());
    if (data == nullptr) throw std::runtime_error("the content has no GameData: no campaign to play");
    for (const CampaignLevel& level : CampaignLevels(*data, options.campaign.levels)) {
        LevelSummary summary;
        summary.chapter = level.chapter;
        summary.level = level.level;
        summary.campaignLevel = static_cast<int>(catalogue.levels.size()) + 1;
        summary.title = level.title;
        catalogue.levels.push_back(summary);
    }
    if (const StoreData* store = StoreData::instance(app.GetEngine()); store != nullptr && !store->allStoreInformation.empty()) {
        for (const auto& gun : store->allStoreInformation.front().allInventroyInformation) {
            GunSummary summary;
            summary.title = gun.inventoryTitle;
            summary.currency = gun.buyingType == InventoryGame::buyingType::Medal ? "medals" : "cash";
            summary.price = gun.inventoryPrice;
            catalogue.guns.push_back(summary);
        }
    }
    return catalogue;
}

void DrawProgress(std::ostream& out, int done, int total, double elapsed) {
    const int filled = total > 0 ? done * kBarWidth / total : kBarWidth;
    std::string left = "...";
    if (done > 0) left = fmt::format("{:.0f} s left", elapsed / done * (total - done));
    out << fmt::format("\r[{}{}] {}/{} runs, {}   ", std::string(static_cast<std::size_t>(filled), '#'),
                       std::string(static_cast<std::size_t>(kBarWidth - filled), '.'), done, total, left)
        << std::flush;
}

}  // namespace

void Summarize(SimResult& result, std::vector<LevelSummary> levels, std::vector<GunSummary> guns, double spikeStep) {
    result.levels = std::move(levels);
    result.guns = std::move(guns);
    const std::size_t levelCount = result.levels.size();
    std::vector<double> starSum(levelCount, 0.0);
    for (auto& gun : result.guns) gun.ownedBy.assign(levelCount, 0);

    for (const CampaignRun& run : result.runs) {
        std::map<int, const LevelAttempt*> lastAttempt;
        for (const LevelAttempt& attempt : run.attempts) {
            const auto index = static_cast<std::size_t>(attempt.campaignLevel - 1);
            if (index >= levelCount) continue;
            LevelSummary& level = result.levels[index];
            if (attempt.attempt == 1) ++level.runs;
            ++level.attempts;
            level.seconds += attempt.seconds;
            lastAttempt[attempt.campaignLevel] = &attempt;
            if (!attempt.won) continue;
            if (level.wins == 0 || attempt.stars < level.starsMin) level.starsMin = attempt.stars;
            level.starsMax = std::max(level.starsMax, attempt.stars);
            ++level.wins;
            starSum[index] += attempt.stars;
            ++level.starCounts[std::clamp(attempt.stars, 0, 3)];
        }
        for (const auto& [campaignLevel, attempt] : lastAttempt) {
            LevelSummary& level = result.levels[static_cast<std::size_t>(campaignLevel - 1)];
            level.meanCash += attempt->cash;
            level.meanMedals += attempt->medals;
        }
        for (auto& gun : result.guns) {
            const auto bought = std::find_if(run.purchases.begin(), run.purchases.end(),
                                             [&](const GunPurchase& p) { return p.gun == gun.title; });
            const bool free = gun.price == 0;
            const int balance = std::max(gun.currency == "medals" ? run.mostMedals : run.mostCash,
                                         gun.currency == "medals" ? kStartMedals : kStartCash);
            if (bought != run.purchases.end()) ++gun.bought;
            if (free || bought != run.purchases.end() || balance >= gun.price) ++gun.affordable;
            const int from = free ? 1 : (bought != run.purchases.end() ? bought->beforeLevel : 0);
            if (from == 0) continue;
            for (std::size_t i = static_cast<std::size_t>(from - 1); i < levelCount; ++i) ++gun.ownedBy[i];
        }
    }
    for (std::size_t i = 0; i < levelCount; ++i) {
        LevelSummary& level = result.levels[i];
        if (level.wins > 0) level.starsMean = starSum[i] / level.wins;
        if (level.runs > 0) {
            level.meanCash /= level.runs;
            level.meanMedals /= level.runs;
        }
    }
    // A spike: a level the runs reached whose win rate falls by more than the step.
    for (std::size_t i = 1; i < levelCount; ++i) {
        const LevelSummary& before = result.levels[i - 1];
        const LevelSummary& level = result.levels[i];
        if (before.attempts > 0 && level.attempts > 0 && before.WinRate() - level.WinRate() > spikeStep) {
            result.spikes.push_back(static_cast<int>(i));
        }
    }
}

SimResult Simulate(const SimOptions& options) {
    if (options.runs < 1) throw std::runtime_error("--runs must be at least 1");
    Catalogue catalogue = ReadCatalogue(options);
    SimOptions shared = options;
    if (!shared.campaign.navigation) shared.campaign.navigation = std::make_shared<platform::world::NavigationCache>();

    SimResult result;
    result.jobs = std::clamp(options.jobs, 1, options.runs);
    result.runs.resize(static_cast<std::size_t>(options.runs));
    std::vector<double> cpu(static_cast<std::size_t>(options.runs), 0.0);
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;
    std::exception_ptr failure;

    const auto start = std::chrono::steady_clock::now();
    auto worker = [&] {
        for (int i = next++; i < options.runs; i = next++) {
            const double before = ThreadCpuSeconds();
            try {
                result.runs[static_cast<std::size_t>(i)] = PlayCampaign(shared.campaign, i + 1);
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
                next = options.runs;
            }
            cpu[static_cast<std::size_t>(i)] = ThreadCpuSeconds() - before;
            const std::lock_guard lock(mutex);
            ++done;
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < result.jobs; ++j) threads.emplace_back(worker);
    {
        std::unique_lock lock(mutex);
        while (done < options.runs && !failure) {
            changed.wait_for(lock, kRedraw);
            if (options.progress != nullptr && done < options.runs) {
                const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                DrawProgress(*options.progress, done, options.runs, elapsed);
            }
        }
    }
    for (auto& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (options.progress != nullptr) {
        DrawProgress(*options.progress, options.runs, options.runs, result.wallSeconds);
        *options.progress << '\n';
    }
    double total = 0.0;
    for (const double seconds : cpu) total += seconds;
    result.cpuSecondsPerRun = total / options.runs;
    Summarize(result, std::move(catalogue.levels), std::move(catalogue.guns), options.spikeStep);
    return result;
}

namespace {
// A text field of a table: as it is, or in quotes (a quote in it doubled) when it holds a comma
// or a quote, or when `always`.
std::string CsvText(const std::string& text, bool always = false) {
    if (!always && text.find_first_of(",\"") == std::string::npos) return text;
    std::string out = "\"";
    for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}
}  // namespace

void WriteTables(const SimResult& result, const SimOutputFolder& out) {
    std::string runs = "run,chapter,level,attempt,won,reason,seconds,stars,accuracy,cash,medals,gun\n";
    for (const CampaignRun& run : result.runs) {
        for (const LevelAttempt& a : run.attempts) {
            runs += fmt::format("{},{},{},{},{},{},{:.2f},{},{:.1f},{},{},{}\n", a.run, a.chapter, a.level, a.attempt,
                                a.won ? 1 : 0, a.reason, a.seconds, a.stars, a.accuracy, a.cash, a.medals, CsvText(a.gun));
        }
    }
    out.Write("runs.csv", runs);
    std::string summary =
        "chapter,level,title,runs,attempts,wins,win_rate,mean_attempts,mean_seconds,stars_min,stars_mean,"
        "stars_max,stars_1,stars_2,stars_3\n";
    for (const LevelSummary& l : result.levels) {
        summary += fmt::format("{},{},{},{},{},{},{:.3f},{:.2f},{:.2f},{},{:.2f},{},{},{},{}\n", l.chapter, l.level,
                               CsvText(l.title, true), l.runs, l.attempts, l.wins, l.WinRate(), l.MeanAttempts(),
                               l.MeanSeconds(), l.starsMin, l.starsMean, l.starsMax, l.starCounts[1], l.starCounts[2],
                               l.starCounts[3]);
    }
    out.Write("summary.csv", summary);
    std::string purchases = "run,gun,before_level\n";
    for (const CampaignRun& run : result.runs) {
        for (const GunPurchase& p : run.purchases) purchases += fmt::format("{},{},{}\n", p.run, CsvText(p.gun), p.beforeLevel);
    }
    out.Write("purchases.csv", purchases);
}
