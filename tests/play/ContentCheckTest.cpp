// Content is checked before the game starts, and a scene that fails later (its file changed on
// disk while the game runs) never leaves the player on a loading screen.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "play/ContentCheck.h"
#include "play/GameApp.h"
#include "support/ContentFolder.h"

namespace {

namespace fs = std::filesystem;

// The shipped content in a folder of its own, and a cache of checked content no other test sees.
class ContentCopy {
public:
    // The files dated an hour back, as content that has sat on disk: fresher content is checked
    // at every start, not remembered.
    explicit ContentCopy(bool settled = true) {
        fs::copy(FPSGAME_TEST_CONTENT_DIR, folder_.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ::setenv("FPSGAME_CACHE", (folder_.Path() / "cache").c_str(), 1);
        if (!settled) return;
        for (const auto& entry : fs::recursive_directory_iterator(folder_.Path())) {
            if (entry.is_regular_file()) fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
        }
    }
    ~ContentCopy() { ::unsetenv("FPSGAME_CACHE"); }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    [[nodiscard]] fs::path File(const std::string& name) const { return folder_.Path() / name; }
    [[nodiscard]] fs::path Cache() const { return folder_.Path() / "cache"; }

    // How a file goes bad between two starts. Its modification time is set back to what it was,
    // or to a second after it, so that what the cache remembers of it is all that can tell.
    enum class Damage {
        CutInHalf,        // as a copy interrupted halfway leaves it: another size, the same time
        BracketReplaced,  // edited in place: the same size, a later time
    };
    void Spoil(const std::string& name, Damage how) const {
        const fs::path file = File(name);
        const auto time = fs::last_write_time(file);
        if (how == Damage::CutInHalf) {
            fs::resize_file(file, fs::file_size(file) / 2);
            fs::last_write_time(file, time);
        } else {
            std::fstream text(file, std::ios::in | std::ios::out | std::ios::binary);
            text.seekp(0);
            text.put('[');  // every file opens its top object with '{'
            text.close();
            fs::last_write_time(file, time + std::chrono::seconds(1));
        }
    }

    [[nodiscard]] std::unique_ptr<GameApp> Game() const {
        GameApp::Options options;
        options.freshProfile = true;
        options.contentDir = folder_.Path();
        return std::make_unique<GameApp>(std::move(options));
    }

private:
    testsupport::ContentFolder folder_;
};

class DamagedAtStart : public testing::TestWithParam<const char*> {};

TEST_P(DamagedAtStart, StopsTheStartNamingTheFile) {
    for (const auto how : {ContentCopy::Damage::CutInHalf, ContentCopy::Damage::BracketReplaced}) {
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

TEST(ContentCheck, ContentChangedMomentsAgoIsCheckedButNotRemembered) {
    const ContentCopy fresh(false);
    ASSERT_NO_THROW(fresh.Game());
    EXPECT_TRUE(!fs::exists(fresh.Cache()) || fs::is_empty(fresh.Cache()))
        << "content copied just now was remembered: a second change in the same tick would go unseen";
}

INSTANTIATE_TEST_SUITE_P(EachSceneOfTheBuildAndTheConfig, DamagedAtStart,
                         testing::Values("scenes/Splash.json", "scenes/Loading.json", "scenes/Menu.json",
                                         "scenes/Chapter1.json", "scenes/Chapter2.json", "scenes/Chapter3.json",
                                         "config.json", "build.json"));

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
