// The power cut at every sync of a played session: the profile still opens, every durable moment
// that had returned before the cut is there whole, and what is there is exactly what one commit
// left, never a mixture of two.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "PowerLossVfs.h"
#include "TestFiles.h"
#include "WaitUntil.h"
#include "platform/prefs/PrefsError.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/ScratchDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float>;
using Profile = std::map<std::string, Value>;

// One unit of work of the session: its writes, committed together.
struct Moment {
    const char* name;
    Profile writes;
    bool durable;            // a moment the player would never forgive losing
    bool syncedAlone = true;  // given time for a background sync of its own (see SyncPace)
};

// A first run, a level won, a purchase and a claimed reward, with frames of play between them
// (the play-time counter ticking), under the game's own keys.
std::vector<Moment> PlayedSession() {
    std::vector<Moment> session;
    int playTime = 0;
    const auto play = [&](int frames, bool syncedAlone = true) {
        for (int i = 0; i < frames; ++i) {
            session.push_back({"a frame of play", {{"GamePlayTime", ++playTime}}, false, syncedAlone});
        }
    };
    session.push_back({"the first run",
                       {{"GameFirstRun", 1}, {"Cash", 1000}, {"Medal", 10}, {"Star", 0}, {"Grenade", 3},
                        {"Health", 2}, {"Armor", 1}, {"TotalEnemyKillShot", 0}, {"TotalEnemyKillHeadShot", 0},
                        {"ShotAccuracy", 0.0f}, {"LongestShot", 0.0f}, {"GamePlayTime", 0}, {"ItemBuyStatus00", 1},
                        {"GearPrimaryWeapon", 0}, {"GearSecondaryWeapon", -1}},
                       false});
    play(8);
    session.push_back({"a level won",
                       {{"0StoryLevelCompleted", 1}, {"TotalEnemyKillShot", 3}, {"TotalEnemyKillHeadShot", 1},
                        {"ShotAccuracy", 42.5f}, {"LongestShot", 31.25f}, {"Cash", 1850}, {"Medal", 15}, {"Star", 3},
                        {"0StoryLevelStars0", 3}},
                       true});
    play(8);
    session.push_back(
        {"a purchase", {{"Cash", 1350}, {"ItemBuyStatus01", 1}, {"PrimaryWeapon", 1}, {"GearPrimaryWeapon", 1}}, true});
    play(8);
    session.push_back({"a claimed reward", {{"RewardClaimed0", 1}, {"TotalMedals", 5}, {"Medal", 20}}, true});
    // A long level, its frames coming faster than the log is synced: its result folds the grown
    // log into the file, which then starts over.
    play(SqlitePrefsStore::kCheckpointFrames + 8, false);
    session.push_back({"a second level won",
                       {{"0StoryLevelCompleted", 2}, {"Cash", 2100}, {"Star", 5}, {"0StoryLevelStars1", 2}},
                       true});
    play(8);
    return session;
}

std::string Describe(const Profile& profile) {
    std::ostringstream text;
    for (const auto& [key, value] : profile) {
        text << key << '=';
        std::visit([&](auto v) { text << v; }, value);
        text << ' ';
    }
    return text.str();
}

// How often the store's own thread syncs the log: after every commit (the session waits for each
// sync outside its long level, so that cuts fall between any two of those commits), or never
// before the session ends (the syncs are those of the durable moments, the open and the close).
struct SyncPace {
    const char* name;
    std::chrono::milliseconds delay;
    bool waitForEachSync;
    friend void PrintTo(const SyncPace& pace, std::ostream* out) { *out << pace.name; }
};

// Where the session plays and the profiles after each cut are rebuilt and reopened: a memory file
// system where there is one, as the disk's own syncs play no part (the VFS keeps the record) and
// there are hundreds of them.
fs::path ScratchRoot() {
    std::error_code error;
    return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

class PowerLossTest : public ::testing::TestWithParam<SyncPace> {};

TEST_P(PowerLossTest, ACutAtAnySyncKeepsEveryDurableMomentBeforeItAndNothingHalfStored) {
    testsupport::ScratchDir dir("prefs", ScratchRoot());
    const fs::path path = dir / "profile.db";
    // The new, empty profile is made before the recording starts: creating one is not SQLite's
    // work but a link into place (see the store), and was synced whole.
    SqlitePrefsStore::Open(path).reset();

    testing::PowerLossVfs vfs;
    std::vector<Profile> states{Profile{}};  // what each commit left, the empty profile first
    // Each durable moment as the events recorded when it returned, and the state it left.
    std::vector<std::pair<std::size_t, std::size_t>> durable;
    // The commits of the moments other than frames of play, the operating system writing back
    // as they go: a commit stored in parts would show there.
    std::vector<testing::PowerLossVfs::Span> writtenBack;
    std::set<std::string> keys;
    {
        SqlitePrefsStore::Options options;
        options.vfs = testing::PowerLossVfs::Name();
        options.syncDelay = GetParam().delay;
        options.log = [](std::string_view line) { ADD_FAILURE() << line; };
        auto store = SqlitePrefsStore::Open(path, std::move(options));
        Profile profile;
        for (const Moment& moment : PlayedSession()) {
            for (const auto& [key, value] : moment.writes) {
                if (const int* i = std::get_if<int>(&value)) {
                    store->SetInt(key, *i);
                } else {
                    store->SetFloat(key, std::get<float>(value));
                }
                profile[key] = value;
                keys.insert(key);
            }
            if (moment.durable) store->RequireDurable();
            const std::size_t syncsBefore = vfs.SyncPoints();
            const std::size_t eventsBefore = vfs.Events();
            ASSERT_TRUE(store->Commit()) << moment.name;
            states.push_back(profile);
            if (moment.writes.size() > 1) writtenBack.emplace_back(eventsBefore, vfs.Events());
            if (moment.durable) durable.emplace_back(vfs.Events(), states.size() - 1);
            if (GetParam().waitForEachSync && moment.syncedAlone && !moment.durable) {
                ASSERT_TRUE(testing::WaitUntil([&] { return vfs.SyncPoints() > syncsBefore; })) << "no background sync after " << moment.name;
            }
        }
    }
    // A clean close waits for the disk too: after its last sync the last state is there.
    durable.emplace_back(vfs.Events(), states.size() - 1);
    EXPECT_GE(vfs.SyncPoints(), durable.size()) << "every durable moment waits for a sync";

    int cuts = 0;
    vfs.Sweep(
        [&](const testing::PowerLossVfs::Cut& cut) {
            ++cuts;
            SCOPED_TRACE("power cut " + cut.what);
            testsupport::ScratchDir after("prefs", ScratchRoot());
            for (const auto& [file, bytes] : cut.files) {
                testing::WriteBytes(after / fs::path(file).filename().string(), bytes);
            }
            std::unique_ptr<SqlitePrefsStore> reopened;
            try {
                reopened = SqlitePrefsStore::Open(after / "profile.db");
            } catch (const PrefsError& error) {
                ADD_FAILURE() << "the profile does not open: " << error.what();
                return;
            }
            Profile found;
            for (const std::string& key : keys) {
                if (const std::optional<Value> value = reopened->Peek(key)) found[key] = *value;
            }
            std::size_t earliest = 0;
            for (const auto& [returnedAt, state] : durable) {
                if (returnedAt <= cut.at) earliest = state;
            }
            const auto match = std::find(states.begin() + static_cast<std::ptrdiff_t>(earliest), states.end(), found);
            EXPECT_NE(match, states.end()) << "it holds what no commit since the last durable moment before the cut "
                                              "(state "
                                           << earliest << ") left: " << Describe(found);
        },
        writtenBack);
    EXPECT_GT(cuts, 2 * static_cast<int>(durable.size()));
}

const SyncPace kPaces[] = {
    {"background_sync_after_every_commit", std::chrono::milliseconds::zero(), true},
    {"syncs_only_where_the_game_waits", std::chrono::hours(1), false},
};

INSTANTIATE_TEST_SUITE_P(Paces, PowerLossTest, ::testing::ValuesIn(kPaces),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
