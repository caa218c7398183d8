// The profile as the game uses it: reads on every screen fill, and a frame's handful of writes
// committed together at its end. Each figure beside baselines timed in the same run, in
// alternating rounds so that a disk that slows down part-way slows all of them: a read beside a
// std::unordered_map; the commit beside raw SQLite in the same write-ahead-log set-up with
// synchronous=NORMAL (the goal: at most 1.5 times it) and =FULL, a bare 8-byte pwrite+fdatasync,
// and the whole profile rewritten as a JSON file (temporary file, fsync, rename). Raw SQLite keeps
// its automatic checkpoint, which makes one commit in a thousand wait for the disk (the medians
// do not show it); the store never does outside a durable moment.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>
#include <xxhash.h>

#include "Baseline.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "profile/StaticKey.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Roughly the size of a played profile: the fixed keys plus per-story, per-item composite keys
// (as many floats again).
constexpr int kProfileKeys = 200;
// Writes of one frame that stores something (a level result, a purchase).
constexpr int kKeysPerFrame = 5;
// Reads timed in one batch.
constexpr int kReadsPerBatch = 1000;
// Rounds of the commit bench; each times a batch of the commits that do not wait for the disk
// and one of each that does.
constexpr int kCommitRounds = 200;
constexpr int kCommitsPerBatch = 16;
// Rounds between two durable moments of the played session: about 1,000 frames, as often as raw
// SQLite's automatic checkpoint folds its log.
constexpr int kRoundsPerDurableMoment = 1000 / kCommitsPerBatch;
// The frame commit may cost this many raw SQLite commits of the same writes.
constexpr double kGoalRatio = 1.5;

std::string KeyName(int i) { return std::string(StaticKey::ItemBuyStatus) + std::to_string(i); }
std::string FloatKeyName(int i) { return "Float" + KeyName(i); }

std::unique_ptr<platform::SqlitePrefsStore> FilledStore(const fs::path& path) {
    auto store = platform::SqlitePrefsStore::Open(path);
    for (int i = 0; i < kProfileKeys; ++i) {
        store->SetInt(KeyName(i), i);
        store->SetFloat(FloatKeyName(i), static_cast<float>(i) * 0.25f);
    }
    store->RequireDurable();
    if (!store->Commit()) throw std::runtime_error("the profile could not be filled");
    return store;
}

void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
    }
}

// Raw SQLite as a careful program would use it for the same profile: the same table (each row
// with its checksum), the log held exclusively, prepared statements, one transaction per frame.
class RawSqlite {
public:
    RawSqlite(const fs::path& path, const char* synchronous) {
        Check(sqlite3_open(path.c_str(), &db_), db_, "open");
        const std::string setup = std::string("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; "
                                              "PRAGMA synchronous = ") +
                                  synchronous +
                                  "; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                                  "kind INTEGER NOT NULL CHECK (kind IN (0, 1)), value NOT NULL, "
                                  "sum INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID";
        Check(sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr), db_, "set-up");
        Prepare("BEGIN IMMEDIATE", &begin_);
        Prepare("COMMIT", &commit_);
        Prepare("INSERT INTO prefs(key, kind, value, sum) VALUES(?1, ?2, ?3, ?4) "
                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value, sum = excluded.sum",
                &upsert_);
        Step(begin_);
        for (int i = 0; i < kProfileKeys; ++i) {
            Upsert(KeyName(i), i);
            Upsert(FloatKeyName(i), i);
        }
        Step(commit_);
    }
    ~RawSqlite() {
        for (sqlite3_stmt* statement : {begin_, commit_, upsert_}) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    void Frame(const std::vector<std::string>& keys, int value) {
        Step(begin_);
        for (const std::string& key : keys) Upsert(key, value);
        Step(commit_);
    }

private:
    void Prepare(const char* sql, sqlite3_stmt** statement) {
        Check(sqlite3_prepare_v2(db_, sql, -1, statement, nullptr), db_, sql);
    }
    void Step(sqlite3_stmt* statement) {
        Check(sqlite3_step(statement), db_, "step");
        sqlite3_reset(statement);
    }
    void Upsert(const std::string& key, int value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, 0);
        sqlite3_bind_int(upsert_, 3, value);
        const XXH64_hash_t sum = XXH3_64bits_withSeed(key.data(), key.size(), static_cast<XXH64_hash_t>(value));
        sqlite3_bind_int64(upsert_, 4, static_cast<sqlite3_int64>(sum));
        Step(upsert_);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

// The least a durable write can cost: eight bytes written in place and the data synced.
class BareSync {
public:
    explicit BareSync(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT, 0644)) {}
    ~BareSync() { ::close(fd_); }
    void Frame(std::int64_t value) {
        if (::pwrite(fd_, &value, sizeof value, 0) != sizeof value || ::fdatasync(fd_) != 0) {
            throw std::runtime_error("pwrite or fdatasync failed");
        }
    }

private:
    int fd_;
};

// The profile kept as one JSON file, rewritten whole and swapped in at each frame.
class JsonFile {
public:
    explicit JsonFile(fs::path path) : path_(std::move(path)), scratch_(path_.string() + ".new") {
        for (int i = 0; i < kProfileKeys; ++i) {
            values_[KeyName(i)] = i;
            values_[FloatKeyName(i)] = static_cast<float>(i) * 0.25f;
        }
    }
    void Frame(const std::vector<std::string>& keys, int value) {
        for (const std::string& key : keys) values_[key] = value;
        const std::string text = values_.dump();
        const int fd = ::open(scratch_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                             ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!written || std::rename(scratch_.c_str(), path_.c_str()) != 0) throw std::runtime_error("JSON rewrite failed");
    }

private:
    fs::path path_;
    std::string scratch_;
    nlohmann::json values_ = nlohmann::json::object();
};

// Microseconds per call of `call`, over one batch.
template <class Call>
double BatchMicroseconds(int calls, Call&& call) {
    return bench::TimeBatch(calls, call) / 1000.0;
}

void BM_ProfileFrameCommit(benchmark::State& state) {
    const testsupport::ScratchDir scratch("prefs-bench");
    std::vector<std::string> keys;
    for (int i = 0; i < kKeysPerFrame; ++i) keys.push_back(KeyName(i * 7));
    auto store = FilledStore(scratch / "profile.db");
    RawSqlite normal(scratch / "normal.db", "NORMAL");
    RawSqlite full(scratch / "full.db", "FULL");
    BareSync bare(scratch / "bare.bin");
    JsonFile json(scratch / "profile.json");

    std::vector<double> ours, walNormal, walFull, fdatasync, jsonFile, growing;
    int frame = 0;
    const auto storeFrame = [&] {
        ++frame;
        for (const std::string& key : keys) store->SetInt(key, frame);
        if (!store->Commit()) throw std::runtime_error("commit failed");
    };
    const auto durableMoment = [&] {
        store->SetInt(KeyName(1), frame);
        store->RequireDurable();
        if (!store->Commit()) throw std::runtime_error("durable commit failed");
    };
    // A session that reaches no durable moment: its log only grows, each frame written past its
    // end and found again past every frame before it (growing_log_us).
    for (int i = 0; i < kCommitRounds; ++i) growing.push_back(BatchMicroseconds(kCommitsPerBatch, storeFrame));
    // Then a played session: a durable moment (a level's result, a purchase) folds the log into
    // the file, as often as raw SQLite folds its own (every 1,000 frames), and the log is written
    // over from its start. The durable commits wait for the disk and are not among the timed.
    durableMoment();
    for (auto _ : state) {
        for (int round = 0; round < kCommitRounds; ++round) {
            if (round % kRoundsPerDurableMoment == kRoundsPerDurableMoment - 1) durableMoment();
            ours.push_back(BatchMicroseconds(kCommitsPerBatch, storeFrame));
            walNormal.push_back(BatchMicroseconds(kCommitsPerBatch, [&] { normal.Frame(keys, ++frame); }));
            walFull.push_back(BatchMicroseconds(1, [&] { full.Frame(keys, ++frame); }));
            fdatasync.push_back(BatchMicroseconds(1, [&] { bare.Frame(++frame); }));
            jsonFile.push_back(BatchMicroseconds(1, [&] { json.Frame(keys, ++frame); }));
        }
    }
    const double median = bench::Median(ours);
    state.counters["median_us"] = median;
    state.counters["wal_normal_us"] = bench::Median(walNormal);
    state.counters["wal_full_us"] = bench::Median(walFull);
    state.counters["fdatasync_us"] = bench::Median(fdatasync);
    state.counters["json_us"] = bench::Median(jsonFile);
    state.counters["x_wal_normal"] = median / bench::Median(walNormal);
    state.counters["x_wal_full"] = median / bench::Median(walFull);
    state.counters["x_fdatasync"] = median / bench::Median(fdatasync);
    state.counters["x_json"] = median / bench::Median(jsonFile);
    state.counters["x_goal"] = state.counters["x_wal_normal"] / kGoalRatio;
    state.counters["growing_log_us"] = bench::Median(growing);
    state.counters["growing_x_wal_normal"] = bench::Median(growing) / bench::Median(walNormal);
    state.SetLabel("medians; baselines: raw SQLite WAL NORMAL and FULL, pwrite+fdatasync, JSON temp+fsync+rename; "
                   "goal: x_wal_normal <= 1.5");
}
BENCHMARK(BM_ProfileFrameCommit)->Iterations(1)->Unit(benchmark::kMillisecond);

// A read of a key the profile holds (range 0) or not (range 1), beside a std::unordered_map of
// the same keys asked the same.
void BM_ProfileRead(benchmark::State& state) {
    const bool hit = state.range(0) == 0;
    const testsupport::ScratchDir scratch("prefs-bench");
    auto store = FilledStore(scratch / "profile.db");
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < kProfileKeys; ++i) {
        map[KeyName(i)] = i;
        map[FloatKeyName(i)] = i;
    }
    const std::string key = hit ? KeyName(kProfileKeys / 2) : std::string("2StoryLevelStars17");
    bench::AgainstBaseline(
        state, kReadsPerBatch, [&] { benchmark::DoNotOptimize(store->GetInt(key, 1)); },
        [&] {
            const auto found = map.find(key);
            benchmark::DoNotOptimize(found != map.end() ? found->second : 1);
        });
    state.SetLabel(hit ? "a key held; baseline: std::unordered_map" : "a key not held; baseline: std::unordered_map");
}
BENCHMARK(BM_ProfileRead)->Arg(0)->Arg(1);

}  // namespace
