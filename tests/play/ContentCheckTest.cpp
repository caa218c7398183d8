// Content is checked before the game starts, and a scene that fails later (its file changed on
// disk while the game runs) never leaves the player on a loading screen.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/content/SceneFileSource.h"
#include "platform/engine/SceneLoader.h"
#include "play/ContentCheck.h"
#include "play/GameApp.h"
#include "support/ContentFolder.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// The shipped content in a folder of its own, and a cache of checked content no other test sees
// (or the one given, to share it between copies).
class ContentCopy {
public:
    explicit ContentCopy(std::optional<fs::path> cache = std::nullopt)
        : cache_(cache ? *cache : folder_.Path() / "cache") {
        fs::copy(FPSGAME_TEST_CONTENT_DIR, folder_.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ::setenv("FPSGAME_CACHE", cache_.c_str(), 1);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    [[nodiscard]] fs::path Dir() const { return folder_.Path(); }
    [[nodiscard]] fs::path File(const std::string& name) const { return folder_.Path() / name; }
    [[nodiscard]] const fs::path& Cache() const { return cache_; }

    // How a file goes bad between two starts. Its modification time is set back to what it was
    // (as `touch -r` does), or to a second after it, so that only its bytes can tell.
    enum class Damage {
        CutInHalf,             // as a copy interrupted halfway leaves it: another size, the same time
        BracketReplaced,       // edited in place: the same size, a later time
        BracketReplacedTimeKept,  // the same size and time: one byte tells
    };
    void Spoil(const std::string& name, Damage how) const {
        const fs::path file = File(name);
        const auto time = fs::last_write_time(file);
        if (how == Damage::CutInHalf) {
            fs::resize_file(file, fs::file_size(file) / 2);
        } else {
            std::fstream text(file, std::ios::in | std::ios::out | std::ios::binary);
            text.seekp(0);
            text.put('[');  // every file opens its top object with '{'
        }
        fs::last_write_time(file, how == Damage::BracketReplaced ? time + std::chrono::seconds(1) : time);
    }

    [[nodiscard]] std::unique_ptr<GameApp> Game() const {
        ::setenv("FPSGAME_CACHE", cache_.c_str(), 1);
        GameApp::Options options;
        options.freshProfile = true;
        options.contentDir = folder_.Path();
        return std::make_unique<GameApp>(std::move(options));
    }

private:
    testsupport::ContentFolder folder_;
    fs::path cache_;
};

// The files of a cache folder, by name.
std::set<std::string> Entries(const fs::path& cache) {
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(cache, error), end; !error && it != end; it.increment(error)) {
        names.insert(it->path().filename().string());
    }
    return names;
}

// The entry a start of `content` adds to its cache.
std::string EntryOfAStart(const ContentCopy& content) {
    const auto before = Entries(content.Cache());
    (void)content.Game();
    std::string added;
    for (const auto& name : Entries(content.Cache())) {
        if (!before.contains(name)) added = name;
    }
    return added;
}

class DamagedAtStart : public testing::TestWithParam<const char*> {};

TEST_P(DamagedAtStart, StopsTheStartNamingTheFile) {
    for (const auto how : {ContentCopy::Damage::CutInHalf, ContentCopy::Damage::BracketReplaced,
                           ContentCopy::Damage::BracketReplacedTimeKept}) {
        const ContentCopy content;
        // Good content first, so that what the cache remembers of it is put to the test too.
        ASSERT_NO_THROW(content.Game());
        ASSERT_FALSE(fs::is_empty(content.Cache())) << "good content was not remembered";

        content.Spoil(GetParam(), how);
        try {
            (void)content.Game();
            FAIL() << GetParam() << " damaged (" << static_cast<int>(how) << ") was let through";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(content.File(GetParam()).string()), std::string::npos)
                << error.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachSceneOfTheBuildAndTheConfig, DamagedAtStart,
                         testing::Values("scenes/Splash.json", "scenes/Loading.json", "scenes/Menu.json",
                                         "scenes/Chapter1.json", "scenes/Chapter2.json", "scenes/Chapter3.json",
                                         "config.json", "build.json"));

TEST(ContentCheck, ACopyWithTheSameSizesAndTimesDoesNotShareTheStamp) {
    const testsupport::ScratchDir cache("shared-cache");
    const ContentCopy good(cache.Path());
    const ContentCopy spoilt(cache.Path());
    spoilt.Spoil("scenes/Chapter2.json", ContentCopy::Damage::BracketReplacedTimeKept);
    // The two copies alike in every name, size and time.
    for (const auto& entry : fs::recursive_directory_iterator(good.Dir())) {
        if (entry.is_regular_file()) fs::last_write_time(spoilt.Dir() / fs::relative(entry.path(), good.Dir()), entry.last_write_time());
    }
    ASSERT_NO_THROW(good.Game());
    EXPECT_THROW(spoilt.Game(), std::runtime_error);
}

// Counts the scenes the content check reads itself.
class CountingSource : public platform::SceneSource {
public:
    explicit CountingSource(platform::SceneSource& inner) : inner_(inner) {}
    [[nodiscard]] std::vector<std::string> BuildList() const override { return inner_.BuildList(); }
    std::unique_ptr<platform::ScenePlan> Plan(platform::Engine& engine, const std::string& name) override {
        return inner_.Plan(engine, name);
    }
    void CheckReadable(platform::Engine& engine, const std::string& name) override {
        ++checked;
        inner_.CheckReadable(engine, name);
    }
    int checked = 0;

private:
    platform::SceneSource& inner_;
};

TEST(ContentCheck, RemembersContentByItsBytesForThisProgramAndFolder) {
    const ContentCopy content;
    auto app = content.Game();
    platform::SceneFileSource files(content.Dir(), app->Registry());
    CountingSource source(files);

    ContentCheck::Run(app->GetEngine(), source, content.Dir());
    EXPECT_EQ(source.checked, 0) << "content the start found good was checked again";

    // The same bytes in another folder are that folder's to check once.
    const ContentCopy same(content.Cache());
    platform::SceneFileSource sameFiles(same.Dir(), app->Registry());
    CountingSource sameSource(sameFiles);
    ContentCheck::Run(app->GetEngine(), sameSource, same.Dir());
    EXPECT_EQ(sameSource.checked, static_cast<int>(files.BuildList().size()));
    ContentCheck::Run(app->GetEngine(), sameSource, same.Dir());
    EXPECT_EQ(sameSource.checked, static_cast<int>(files.BuildList().size()));
}

// What a file goes through between two starts, once the start has remembered its status.
struct LaterEdit {
    const char* name;
    void (*edit)(const ContentCopy& content, const std::string& file);
    bool checkedAgain;  // the bytes changed: the start checks, and finds the damage
    friend void PrintTo(const LaterEdit& c, std::ostream* out) { *out << c.name; }
};

const LaterEdit kLaterEdits[] = {
    {"CutInHalf", [](const ContentCopy& c, const std::string& f) { c.Spoil(f, ContentCopy::Damage::CutInHalf); }, true},
    {"EditedInPlace",
     [](const ContentCopy& c, const std::string& f) { c.Spoil(f, ContentCopy::Damage::BracketReplaced); }, true},
    {"EditedWithItsSizeAndTimeKept",
     [](const ContentCopy& c, const std::string& f) { c.Spoil(f, ContentCopy::Damage::BracketReplacedTimeKept); },
     true},
    {"RewrittenWithTheSameBytes",
     [](const ContentCopy& c, const std::string& f) {
         std::ifstream in(c.File(f), std::ios::binary);
         const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
         in.close();
         std::ofstream(c.File(f), std::ios::binary | std::ios::trunc) << bytes;
     },
     false},
};

class AfterTheStatusIsRemembered : public testing::TestWithParam<LaterEdit> {};

// A start trusts a file's status (inode, size, times) for its bytes only once the file has been
// left alone for a moment, and every edit of the bytes changes the status: the change time is
// set by the system, whatever a tool does to the others.
TEST_P(AfterTheStatusIsRemembered, EveryChangedByteIsCheckedAgain) {
    using std::chrono_literals::operator""s;
    const ContentCopy content;
    auto app = content.Game();
    platform::SceneFileSource files(content.Dir(), app->Registry());
    CountingSource source(files);
    const auto statusLines = [&] {
        int lines = 0;
        for (const auto& file : fs::directory_iterator(content.Cache())) {
            std::ifstream in(file.path());
            for (std::string line; std::getline(in, line);) lines += line.starts_with("status ") ? 1 : 0;
        }
        return lines;
    };
    EXPECT_EQ(statusLines(), 0) << "the status of files just written was remembered";

    // Files as good as settled: the same bytes are remembered by their status, and the start
    // after that checks nothing.
    ContentCheck::Run(app->GetEngine(), source, content.Dir(), 0s);
    EXPECT_EQ(statusLines(), 1);
    ContentCheck::Run(app->GetEngine(), source, content.Dir(), 0s);
    ASSERT_EQ(source.checked, 0);

    GetParam().edit(content, "scenes/Menu.json");
    if (GetParam().checkedAgain) {
        try {
            ContentCheck::Run(app->GetEngine(), source, content.Dir(), 0s);
            FAIL() << "the edited file was let through";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(content.File("scenes/Menu.json").string()), std::string::npos)
                << error.what();
        }
    } else {
        ContentCheck::Run(app->GetEngine(), source, content.Dir(), 0s);
        ContentCheck::Run(app->GetEngine(), source, content.Dir(), 0s);
        EXPECT_EQ(source.checked, 0) << "the same bytes were checked again";
    }
}

INSTANTIATE_TEST_SUITE_P(EachEdit, AfterTheStatusIsRemembered, testing::ValuesIn(kLaterEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentCheck, ACacheThatCannotBeWrittenCostsOnlyTheCheck) {
    const testsupport::ScratchDir scratch("unwritable-cache");
    const fs::path notAFolder = scratch / "file";
    std::ofstream(notAFolder) << "x";
    const ContentCopy content(notAFolder / "cache");
    EXPECT_NO_THROW(content.Game());
    EXPECT_NO_THROW(content.Game());
}

// What a start that writes an entry does to the others in its cache.
struct CacheEntry {
    const char* name;
    // Makes the entry in `cache` (with the copy of the content it names kept in `copy`, when it
    // names one); answers the file's name.
    std::string (*make)(const fs::path& cache, std::optional<ContentCopy>& copy);
    bool kept;
    friend void PrintTo(const CacheEntry& c, std::ostream* out) { *out << c.name; }
};

void Age(const fs::path& file, std::chrono::hours by) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - by);
}

std::string Made(const fs::path& cache, const std::string& name, const std::string& text, std::chrono::hours age) {
    std::ofstream(cache / name) << text;
    Age(cache / name, age);
    return name;
}

const CacheEntry kCacheEntries[] = {
    {"ContentStillThereIsKept",
     [](const fs::path& cache, std::optional<ContentCopy>& copy) {
         copy.emplace(cache);
         return EntryOfAStart(*copy);
     },
     true},
    {"ContentRemovedIsForgotten",
     [](const fs::path& cache, std::optional<ContentCopy>& copy) {
         copy.emplace(cache);
         const std::string name = EntryOfAStart(*copy);
         copy.reset();
         return name;
     },
     false},
    {"AnEntryAMonthOldIsForgotten",
     [](const fs::path& cache, std::optional<ContentCopy>& copy) {
         copy.emplace(cache);
         const std::string name = EntryOfAStart(*copy);
         Age(cache / name, std::chrono::hours(24 * 31));
         return name;
     },
     false},
    {"AnOlderGamesStampIsForgotten",
     [](const fs::path& cache, std::optional<ContentCopy>&) {
         return Made(cache, "content-checked-0123456789abcdef", "", std::chrono::hours(1));
     },
     false},
    {"AScratchFileOfAKilledStartIsForgotten",
     [](const fs::path& cache, std::optional<ContentCopy>&) {
         return Made(cache, "content-check-0123456789abcdef.new-99999", "program /", std::chrono::hours(1));
     },
     false},
    {"AnEntryForAProgramThatIsGoneIsForgotten",
     [](const fs::path& cache, std::optional<ContentCopy>&) {
         return Made(cache, "content-check-0123456789abcdef",
                     "program /nonexistent/fpsgame\ncontent " + cache.string() + "\nkey 0123456789abcdef\n",
                     std::chrono::hours(0));
     },
     false},
    {"AFileNotOfTheGameIsLeftAlone",
     [](const fs::path& cache, std::optional<ContentCopy>&) {
         return Made(cache, "notes.txt", "mine", std::chrono::hours(24 * 365));
     },
     true},
};

class CacheOnAWrite : public testing::TestWithParam<CacheEntry> {};

TEST_P(CacheOnAWrite, PrunesWhatNoLongerHelps) {
    const testsupport::ScratchDir cache("pruned-cache");
    std::optional<ContentCopy> copy;
    const std::string name = GetParam().make(cache.Path(), copy);
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(fs::exists(cache / name));

    // A start on other content writes its entry, and prunes.
    const ContentCopy other(cache.Path());
    (void)other.Game();
    EXPECT_EQ(fs::exists(cache / name), GetParam().kept) << name;
}

INSTANTIATE_TEST_SUITE_P(EachKindOfEntry, CacheOnAWrite, testing::ValuesIn(kCacheEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentCheck, ABindingFaultStopsTheStartToo) {
    const ContentCopy content;
    std::ifstream in(content.File("scenes/Loading.json"));
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    const auto at = text.find("\"objects\"");
    ASSERT_NE(at, std::string::npos);
    text.insert(text.find('[', at) + 1, R"({"name": "Stray", "components": [{"type": "NoSuchType"}]},)");
    std::ofstream(content.File("scenes/Loading.json")) << text;
    EXPECT_THROW(content.Game(), std::runtime_error);
}

// A scene file that goes bad once the game is running, loaded at once or in the background.
struct LateFailure {
    const char* name;
    const char* damaged;
    bool inBackground;
    GameApp::LoadFailurePolicy policy;
    const char* sceneAfter;  // empty: the game stopped
    friend void PrintTo(const LateFailure& c, std::ostream* out) { *out << c.name; }
};

class LoadFailsLater : public testing::TestWithParam<LateFailure> {};

TEST_P(LoadFailsLater, NeitherHangsNorLosesWhatWasStored) {
    const LateFailure& c = GetParam();
    const ContentCopy content;
    auto app = content.Game();
    app->SetLoadFailurePolicy(c.policy);
    std::string told;
    app->SetLoadFailureListener([&](const std::string& line) { told = line; });
    app->Start();
    platform::Engine& engine = app->GetEngine();
    app->Prefs().SetInt("Marker", 1234);

    content.Spoil(std::string("scenes/") + c.damaged + ".json", ContentCopy::Damage::CutInHalf);
    std::shared_ptr<const platform::AsyncSceneLoad> load;
    if (c.inBackground) {
        load = engine.Loader().LoadSceneAsync(c.damaged);
    } else {
        engine.Loader().LoadScene(c.damaged);
    }
    for (int frame = 0; frame < 600 && !engine.App().QuitRequested() && engine.Loader().IsLoading(); ++frame) {
        engine.Frame();
    }
    engine.Frame();

    EXPECT_FALSE(engine.Loader().IsLoading()) << "still loading";
    if (load) {
        EXPECT_TRUE(load->Failed());
    }
    EXPECT_NE(told.find(std::string("could not load ") + c.damaged), std::string::npos) << told;
    if (*c.sceneAfter == '\0') {
        EXPECT_TRUE(engine.App().QuitRequested());
        EXPECT_EQ(app->StoppedFor(), told);
    } else {
        EXPECT_FALSE(engine.App().QuitRequested());
        EXPECT_TRUE(app->StoppedFor().empty()) << app->StoppedFor();
        EXPECT_EQ(engine.Loader().ActiveSceneName(), c.sceneAfter);
    }
    EXPECT_EQ(app->Prefs().GetInt("Marker", 0), 1234);
}

using Policy = GameApp::LoadFailurePolicy;
INSTANTIATE_TEST_SUITE_P(
    ByPolicy, LoadFailsLater,
    testing::Values(LateFailure{"Chapter1InTheBackgroundStops", "Chapter1", true, Policy::Stop, ""},
                    LateFailure{"Chapter1AtOnceStops", "Chapter1", false, Policy::Stop, ""},
                    LateFailure{"Chapter2InTheBackgroundGoesBackToTheMenu", "Chapter2", true, Policy::BackToMenu,
                                "Menu"},
                    LateFailure{"LoadingAtOnceGoesBackToTheMenu", "Loading", false, Policy::BackToMenu, "Menu"},
                    // The menu itself failing leaves nowhere to go back to.
                    LateFailure{"MenuInTheBackgroundStops", "Menu", true, Policy::BackToMenu, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
