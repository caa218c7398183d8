// Profile reads and writes as the game makes them: reads on every screen fill, a handful of writes
// and one commit per frame that changed anything.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"

#include "profile/StaticKey.h"

namespace {

namespace fs = std::filesystem;

// Roughly the size of a played profile: the fixed keys plus per-story, per-item composite keys.
constexpr int kProfileKeys = 200;
// Writes of one level result or purchase.
constexpr int kKeysPerFrame = 5;

std::string KeyName(int i) {
    return std::string(StaticKey::ItemBuyStatus) + std::to_string(i);
}

void Fill(platform::PrefsStore& store) {
    for (int i = 0; i < kProfileKeys; ++i) {
        store.SetInt(KeyName(i), i);
        store.SetFloat("Float" + KeyName(i), static_cast<float>(i) * 0.25f);
    }
    benchmark::DoNotOptimize(store.Commit());
}

struct MemoryProfile {
    platform::MemoryPrefsStore store;
    MemoryProfile() { Fill(store); }
    platform::PrefsStore& Store() { return store; }
};

struct SqliteProfile {
    fs::path dir = fs::temp_directory_path() / ("fpsgame-prefs-bench-" + std::to_string(::getpid()));
    std::unique_ptr<platform::SqlitePrefsStore> store;
    SqliteProfile() {
        fs::remove_all(dir);
        store = platform::SqlitePrefsStore::Open(dir / "profile.db");
        Fill(*store);
    }
    ~SqliteProfile() {
        store.reset();
        fs::remove_all(dir);
    }
    platform::PrefsStore& Store() { return *store; }
};

template <typename Profile>
void GetIntHit(benchmark::State& state) {
    Profile profile;
    const std::string key = KeyName(kProfileKeys / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile.Store().GetInt(key));
    }
}

template <typename Profile>
void GetIntMiss(benchmark::State& state) {
    Profile profile;
    const std::string key = "2StoryLevelStars17";
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile.Store().GetInt(key, 1));
    }
}

template <typename Profile>
void GetFloatHit(benchmark::State& state) {
    Profile profile;
    const std::string key = "Float" + KeyName(kProfileKeys / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile.Store().GetFloat(key));
    }
}

template <typename Profile>
void GetFloatMiss(benchmark::State& state) {
    Profile profile;
    const std::string key(StaticKey::AIMSensitivity);
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile.Store().GetFloat(key, 0.5f));
    }
}

template <typename Profile>
void SetInt(benchmark::State& state) {
    Profile profile;
    const std::string key = KeyName(kProfileKeys / 2);
    int value = 0;
    for (auto _ : state) {
        profile.Store().SetInt(key, ++value);
    }
}

template <typename Profile>
void FrameCommit(benchmark::State& state) {
    Profile profile;
    std::vector<std::string> keys;
    for (int i = 0; i < kKeysPerFrame; ++i) {
        keys.push_back(KeyName(i * 7));
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const std::string& key : keys) {
            profile.Store().SetInt(key, frame);
        }
        if (!profile.Store().Commit()) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeysPerFrame);
}

BENCHMARK_TEMPLATE(GetIntHit, MemoryProfile);
BENCHMARK_TEMPLATE(GetIntHit, SqliteProfile);
BENCHMARK_TEMPLATE(GetIntMiss, MemoryProfile);
BENCHMARK_TEMPLATE(GetIntMiss, SqliteProfile);
BENCHMARK_TEMPLATE(GetFloatHit, MemoryProfile);
BENCHMARK_TEMPLATE(GetFloatHit, SqliteProfile);
BENCHMARK_TEMPLATE(GetFloatMiss, MemoryProfile);
BENCHMARK_TEMPLATE(GetFloatMiss, SqliteProfile);
BENCHMARK_TEMPLATE(SetInt, MemoryProfile);
BENCHMARK_TEMPLATE(SetInt, SqliteProfile);
BENCHMARK_TEMPLATE(FrameCommit, MemoryProfile);
// Each commit waits for an fsync of the log (synchronous=FULL): this measures the disk.
BENCHMARK_TEMPLATE(FrameCommit, SqliteProfile)->UseRealTime();

}  // namespace
