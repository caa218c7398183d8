// The menu's screen changes: one full-page screen after every handler, each filled by its
// builder first; the back key on the main screen only; the exit screen's two answers; the
// purchase pop-ups over the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/MenuWorld.h"
#include "ads/AdsManager.h"
#include "audio/AudioClipFiles.h"
#include "platform/adsdk/AdKind.h"
#include "platform/adsdk/AdStatus.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/sound/SoundPlayer.h"
#include "profile/StaticKey.h"

namespace {

using testsupport::MenuWorld;
using Screens = std::vector<std::string>;

// False both when no advert covers the screen and when the one that does is of another kind.
bool InterstitialShowing(const MenuWorld& game) {
    const auto overlay = game.Ads().overlay;
    return overlay && overlay->kind == platform::ads::AdKind::Interstitial;
}

// Each test gets a freshly started world of its own, so stored values, sounds and adverts do not
// carry over from one test to the next.
class MenuNavigationTest : public ::testing::Test {
protected:
    MenuNavigationTest() { game.Start(); }
    MenuWorld game;
};

// The cash is stored before the reload because the header is filled as the menu starts; a value
// stored afterwards would not show until something refilled it.
TEST_F(MenuNavigationTest, OpensOnTheMainScreenWithAFilledHeaderAndAsksForTheBanner) {
    game.world.Prefs().SetInt(StaticKey::Cash, 340);
    game.ReloadMenu();
    EXPECT_EQ(game.VisibleScreens(), Screens{"menuScreen"});
    EXPECT_EQ(game.Text("MenuCashText"), "340");
    EXPECT_NE(game.Ads().Of(platform::ads::AdKind::Banner).status, platform::ads::AdStatus::None)
        << "the menu's start asked for the banner";
}

// One table drives all the screen changes. A row names the handler, the one screen that must
// remain, whether a click is heard and which text proves that the builder ran.
TEST_F(MenuNavigationTest, EveryHandlerFillsItsScreenAndLeavesItTheOnlyOneShown) {
    struct Case {
        const char* handler;
        std::function<void(Menu&)> call;
        const char* shown;
        bool clicks;
        const char* filled;  // a widget its builder writes the cash into; null: none
    };
    // GoToMenuScreen is the one silent row; BackToMenuScreen reaches the same screen with a click.
    // The row for _No_ExitGame has no filled text because that handler leaves the header alone.
    const std::vector<Case> cases = {
        {"GoToMedalScreen", &Menu::GoToMedalScreen, "medalScreen", true, "QuestCashText"},
        {"GoToScoreScreen", &Menu::GoToScoreScreen, "scoreScreen", true, "ScoreCashText"},
        {"GoToInventoryScreen", &Menu::GoToInventoryScreen, "inventoryScreen", true, "InvCashText"},
        {"GoToStoreScreen", &Menu::GoToStoreScreen, "storeScreen", true, "StoreCashText"},
        {"GoToStoryAndLevelScreen", &Menu::GoToStoryAndLevelScreen, "storyAndLevelScreen", true, nullptr},
        {"GoToSettingScreen", &Menu::GoToSettingScreen, "settingScreen", true, nullptr},
        {"BackToMenuScreen", &Menu::BackToMenuScreen, "menuScreen", true, "MenuCashText"},
        {"GoToMenuScreen", &Menu::GoToMenuScreen, "menuScreen", false, "MenuCashText"},
        {"GoToExitScreen", &Menu::GoToExitScreen, "exitScreen", true, nullptr},
        {"_No_ExitGame", &Menu::_No_ExitGame, "menuScreen", true, nullptr},
    };
    int cash = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // Both pop-ups up as well: a screen change hides them with the rest.
        game.Input([&] {
            game.TheMenu().GoToPopUpSuccessfulScreen();
            game.TheMenu().GoToPopUpFaildScreen();
        });
        // The balance changes after the pop-ups open, since opening one refills the inventory and
        // store texts too. Were it set earlier, those two rows could pass without the handler's
        // own builder. It also rises by one per row, 1001 for the first and 1002 for the second,
        // so a text left from an earlier row cannot match.
        game.world.Prefs().SetInt(StaticKey::Cash, ++cash);
        // Read after the pop-ups were opened, so the comparison covers the row's handler alone.
        const int clickBefore = game.LastClick();
        game.Input([&] { c.call(game.TheMenu()); });
        EXPECT_EQ(game.VisibleScreens(), Screens{c.shown});
        EXPECT_EQ(game.LastClick() != clickBefore, c.clicks);
        if (c.filled != nullptr) {
            EXPECT_EQ(game.Text(c.filled), std::to_string(cash));
        }
        game.world.RunFrames(1);
    }
    // Checked once after the loop, so a problem logged by any row's handler fails the test here.
    EXPECT_EQ(game.Problems(), std::vector<std::string>{});
}

// Cash changes while the exit screen is up, which tells the two ways back apart: one keeps the old
// text, the other fills in the stored 777.
TEST_F(MenuNavigationTest, NoOnTheExitScreenReturnsToTheHeaderAsItWasAndBackRefillsIt) {
    game.Input([&] { game.TheMenu().GoToExitScreen(); });
    game.world.Prefs().SetInt(StaticKey::Cash, 777);
    game.Input([&] { game.TheMenu()._No_ExitGame(); });
    EXPECT_EQ(game.VisibleScreens(), Screens{"menuScreen"});
    EXPECT_EQ(game.Text("MenuCashText"), "0") << "_No_ExitGame does not refill the header";
    // The score screen serves as a stop on the way, so that BackToMenuScreen really changes the
    // screen.
    game.Input([&] { game.TheMenu().GoToScoreScreen(); });
    game.Input([&] { game.TheMenu().BackToMenuScreen(); });
    EXPECT_EQ(game.Text("MenuCashText"), "777");
}

TEST_F(MenuNavigationTest, BackKeyOpensTheExitScreenFromTheMainScreenOnly) {
    // The key press is followed by one frame, the frame in which the menu can see it.
    const auto pressBack = [&] {
        game.world.Engine().GetInput().PressKey(platform::Key::Escape);
        game.world.RunFrames(1);
    };
    // The click id is read before each press: the main screen must produce a new one, while the
    // other screens must leave it as it was.
    int click = game.LastClick();
    pressBack();
    EXPECT_EQ(game.VisibleScreens(), Screens{"exitScreen"});
    EXPECT_TRUE(InterstitialShowing(game)) << "the loaded interstitial is shown on the way";
    EXPECT_NE(game.LastClick(), click);

    // On the exit screen and on any other screen the key does nothing.
    click = game.LastClick();
    pressBack();
    EXPECT_EQ(game.VisibleScreens(), Screens{"exitScreen"});
    EXPECT_EQ(game.LastClick(), click);
    game.Input([&] { game.TheMenu().GoToSettingScreen(); });
    click = game.LastClick();
    pressBack();
    EXPECT_EQ(game.VisibleScreens(), Screens{"settingScreen"});
    EXPECT_EQ(game.LastClick(), click);

    // A key that went down in an earlier frame is not seen again.
    game.Input([&] { game.TheMenu().BackToMenuScreen(); });
    // The last press was made on the settings screen. If it lingered, the main screen, where the
    // key does count, would open the exit screen during these two frames.
    game.world.RunFrames(2);
    EXPECT_EQ(game.VisibleScreens(), Screens{"menuScreen"});
}

// The request is checked before the answer as well, so that opening the exit screen cannot be what
// quits.
TEST_F(MenuNavigationTest, YesOnTheExitScreenQuitsTheApplication) {
    game.Input([&] { game.TheMenu().GoToExitScreen(); });
    EXPECT_FALSE(game.world.Engine().App().QuitRequested());
    game.Input([&] { game.TheMenu()._Yes_ExitGame(); });
    EXPECT_TRUE(game.world.Engine().App().QuitRequested());
}

TEST_F(MenuNavigationTest, PopUpsOpenOverTheScreenRefillingItAndCloseWithTheirButton) {
    game.Input([&] { game.TheMenu().GoToInventoryScreen(); });
    // Both pop-ups must behave alike, so one body runs for each, with the inventory screen open
    // beneath throughout.
    for (const char* popUp : {"popUpSuccessfulScreen", "popUpFaildScreen"}) {
        SCOPED_TRACE(popUp);
        game.world.Prefs().SetInt(StaticKey::Cash, 55);
        const int click = game.LastClick();
        game.Input([&] {
            if (std::string(popUp) == "popUpSuccessfulScreen") {
                game.TheMenu().GoToPopUpSuccessfulScreen();
            } else {
                game.TheMenu().GoToPopUpFaildScreen();
            }
        });
        // The pop-up joins the visible screens instead of replacing the one below, unlike the
        // screen changes above.
        EXPECT_EQ(game.VisibleScreens(), (Screens{"inventoryScreen", popUp}));
        EXPECT_EQ(game.LastClick(), click) << "opening a pop-up plays no click";
        // Inventory and store are both refilled, although only the inventory is visible: a pop-up
        // does not depend on which of the two it was opened from.
        EXPECT_EQ(game.Text("InvCashText"), "55");
        EXPECT_EQ(game.Text("StoreCashText"), "55");
        game.world.Prefs().SetInt(StaticKey::Cash, 0);
        game.Input([&] { game.TheMenu().BackFromPopUpScreen(); });
        EXPECT_EQ(game.VisibleScreens(), Screens{"inventoryScreen"});
        EXPECT_NE(game.LastClick(), click);
    }
}

// The same button is pressed twice with the same item selected. The first purchase takes the price
// and leaves 10; the second finds 10, too little, so the other pop-up opens and the balance stays
// at 10.
TEST_F(MenuNavigationTest, BuyButtonReachesTheInventoryWhichReportsThroughTheMenusPopUps) {
    // The grenade tab's first item, affordable once.
    const int price = game.catalogue.stores[1].allInventroyInformation[0].inventoryPrice;
    // Type 1 matches stores[1], from which the price was read. Both values are stored before the
    // inventory screen is opened, so it is filled from them.
    game.world.Prefs().SetInt(StaticKey::LastWeaponTypeSelected, 1);
    game.world.Prefs().SetInt(StaticKey::Cash, price + 10);
    game.Input([&] { game.TheMenu().GoToInventoryScreen(); });
    for (const char* popUp : {"popUpSuccessfulScreen", "popUpFaildScreen"}) {
        SCOPED_TRACE(popUp);
        // The click belongs to the buy button: opening a pop-up makes no sound of its own, so the
        // new id must come from ItemBuyFromInventory.
        const int click = game.LastClick();
        game.Input([&] { game.TheMenu().ItemBuyFromInventory(); });
        EXPECT_NE(game.LastClick(), click);
        EXPECT_EQ(game.VisibleScreens(), (Screens{"inventoryScreen", popUp}));
        EXPECT_EQ(game.Text("InvCashText"), "10");
        game.Input([&] { game.TheMenu().BackFromPopUpScreen(); });
    }
}

// Two ids matter here: the handle kept for the start-up music and the id of the latest background
// play. They are equal until something plays the music anew.
TEST_F(MenuNavigationTest, StartPlaysTheBackgroundMusicAgainOnceTheStartUpMusicHasStopped) {
    AudioClipFiles& audio = *AudioClipFiles::instance(game.world.Engine());
    const auto currentMusic = [&] { return game.world.Sound().CurrentMusic(); };
    // The start-up music still plays: left alone.
    ASSERT_TRUE(currentMusic());
    EXPECT_EQ(currentMusic()->id, audio.bankgroundMusicFileAudio.Id());
    game.ReloadMenu();
    // Equal ids show that the reload started no second play over the music still running.
    EXPECT_EQ(audio.bankgroundMusicFileId, audio.bankgroundMusicFileAudio.Id());

    // The splash's play replaced it: the menu's start plays the music over.
    game.Input([&] { audio.PlayBackgroundMusic(); });
    // Two seconds are enough for the replaced start-up music to end; the assertion below makes
    // sure of it, since the reload is only of interest in that state.
    game.world.RunSeconds(2);
    ASSERT_FALSE(audio.bankgroundMusicFileAudio.IsPlaying());
    // Kept so that the id after the reload can be shown to be a new play and not the splash's one
    // carrying on.
    const int splashMusic = audio.bankgroundMusicFileId;
    game.ReloadMenu();
    ASSERT_TRUE(currentMusic());
    EXPECT_NE(audio.bankgroundMusicFileId, splashMusic);
    EXPECT_EQ(currentMusic()->id, audio.bankgroundMusicFileId);
}

// The fixture is not used, because its world has all the parts. This one holds a bare Menu with a
// single screen set, so every other reference is empty when the scene starts.
TEST(MenuStart, AMenuSceneWithoutItsPartsSaysWhatIsMissingAndStillStarts) {
    testsupport::GameWorld world;
    world.AddScene("Menu", [](platform::Engine& engine, platform::Scene& scene) {
        Menu& menu = scene.AddRoot(engine, "Menu").AddComponent<Menu>();
        menu.menuScreen = &menu.Node().AddChild("Main");
    });
    world.Start();
    world.RunFrames(1);
    const std::vector<std::string> lines = world.DrainLog();
    // Whole lines are compared, so a change in the wording of a message has to be made here too.
    const auto logged = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    for (const char* line : {"Menu: no UpdateUI in the menu scene: no screen can be filled",
                             "Menu: no GameQuests in the menu scene", "Menu: no AdsManager: no advert is asked for",
                             "Menu.GoToMenuScreen failed: no UpdateUI in the menu scene to fill the screen"}) {
        EXPECT_TRUE(logged(line)) << line;
    }
    // Every screen left out is named, the one set is not.
    for (const Menu::Screen& screen : Menu::kScreens) {
        const std::string line = "Menu on /Menu: required field " + std::string(screen.field) + " refers to nothing";
        EXPECT_EQ(logged(line), screen.field != "menuScreen") << line;
    }
    // The log was emptied by the first DrainLog, so what is read now can only come from this
    // further frame.
    world.RunFrames(1);
    EXPECT_EQ(world.DrainLog(), std::vector<std::string>{}) << "said once, when the scene starts";
}

}  // namespace
