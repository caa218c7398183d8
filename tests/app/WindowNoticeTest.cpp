// What the window tells the player about trouble the game handles for them: a scene that could
// not be loaded, and progress the storage refuses to keep.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WindowHarness.h"
#include "platform/prefs/FaultyVfs.h"
#include "support/ContentFolder.h"

namespace {

namespace fs = std::filesystem;

// A game and its front end on options the test chooses, with a failed load set to lead back to the
// menu. The policy is set before the game starts. The front end is declared after the game it was
// built on, so it is destroyed first.
struct WindowOn {
    WindowOn(GameApp::Options options) {
        app = std::make_unique<GameApp>(std::move(options));
        app->SetLoadFailurePolicy(GameApp::LoadFailurePolicy::BackToMenu);
        app->Start();
        shot = std::make_unique<OffscreenShot>(*app, windowtest::Device(), AssetFolders::For(windowtest::ContentDir(), windowtest::GeneratedDir()));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) shot->FrontEnd().Step(1.0 / 60.0);
    }
    std::unique_ptr<GameApp> app;
    std::unique_ptr<OffscreenShot> shot;
};

TEST(WindowNotice, ProgressTheStorageRefusesIsSaidUntilItIsStored) {
    const testsupport::ContentFolder scratch;
    // Declared before the window, so the faulty storage and the scratch folder outlive the game
    // whose profile lies on them.
    platform::testing::FaultyVfs vfs;
    GameApp::Options options;
    options.profile = scratch.Path() / "profile.db";
    options.profileVfs = platform::testing::FaultyVfs::Name();
    options.contentDir = windowtest::ContentDir();
    WindowOn window(std::move(options));
    window.Frames(2);
    EXPECT_EQ(window.shot->FrontEnd().NoticeText(), "");

    // From here writes fail as on a full disk. The marker gives the game something to store, which
    // must stay pending and bring up the notice.
    vfs.Fail(platform::testing::FaultyVfs::Fault::Write, SQLITE_FULL);
    window.app->Prefs().SetInt("Marker", 7);
    window.Frames(3);
    EXPECT_EQ(window.shot->FrontEnd().NoticeText(), WindowFrontEnd::kUnsavedNotice);
    (void)window.shot->Render();

    vfs.Heal();
    // One frame has to be enough both to store the pending marker and to take the notice down.
    window.Frames(1);
    EXPECT_EQ(window.shot->FrontEnd().NoticeText(), "");
    EXPECT_FALSE(window.app->Prefs().HasPendingWrites());
}

TEST(WindowNotice, ALevelThatCannotBeLoadedIsSaidAndThePlayerIsBackInTheMenu) {
    const testsupport::ContentFolder content;
    // The test damages a scene file, so it works on its own copy of the content.
    fs::copy(windowtest::ContentDir(), content.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ::setenv("FPSGAME_CACHE", (content.Path() / "cache").c_str(), 1);
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = content.Path();
    WindowOn window(std::move(options));
    ::unsetenv("FPSGAME_CACHE");

    // Cut only after the game has started, so the start reads whole files and the failure belongs
    // to the load that follows.
    fs::resize_file(content.SceneFile("Chapter1"), fs::file_size(content.SceneFile("Chapter1")) / 2);
    window.app->GetEngine().Loader().LoadSceneAsync("Chapter1");
    window.Frames(30);
    EXPECT_EQ(window.shot->FrontEnd().NoticeText(), "could not load Chapter1, back to the menu");
    EXPECT_EQ(window.app->GetEngine().Loader().ActiveSceneName(), "Menu");
    (void)window.shot->Render();
    // The extra frame makes up for the fraction the cast drops and carries the clock past the
    // notice's end.
    window.Frames(static_cast<int>(WindowFrontEnd::kNoticeSeconds * 60.0) + 1);
    EXPECT_EQ(window.shot->FrontEnd().NoticeText(), "");
}

}  // namespace
