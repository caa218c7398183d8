// What the menu starts beyond its screens: a level behind the loading screen, the outside pages
// and the adverts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MenuWorld.h"
#include "ads/AdsManager.h"
#include "platform/adsdk/AdKind.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "profile/StaticKey.h"

namespace {

using testsupport::MenuWorld;
using Lines = std::vector<std::string>;
using Screens = std::vector<std::string>;
using platform::ads::AdKind;

// Reduces the advert on screen to its kind, or to no value if none is showing. A comparison with a
// kind therefore also fails when there is no advert.
std::optional<AdKind> Overlay(const MenuWorld& game) {
    const auto overlay = game.Ads().overlay;
    return overlay ? std::optional<AdKind>(overlay->kind) : std::nullopt;
}

// Starts the menu on a fresh profile before each test body. A test that needs stored progress at
// the start has to create its own MenuWorld and fill the profile before Start, as the play button
// test does.
class MenuActionsTest : public ::testing::Test {
protected:
    MenuActionsTest() { game.Start(); }

    Menu& TheMenu() { return game.TheMenu(); }
    MenuWorld game;
};

// The stored story picks the scene, 0 for "City" and 1 for "Desert". LevelToPlay is one more than
// the stored level index, so index 2 gives 3. A fresh profile counts as story 0 and level index 0.
TEST(MenuPlayButton, StartsTheStoredStorysSceneBehindTheLoadingScreen) {
    struct Case {
        const char* profile;
        int story;  // -1: nothing stored
        int level;
        const char* scene;
        int levelToPlay;
    };
    const std::vector<Case> cases = {
        {"fresh profile", -1, -1, "City", 1},
        {"story 1, its level 1", 1, 1, "Desert", 2},
        {"story 0, its level 2", 0, 2, "City", 3},
    };
    // One game per case, one at a time: the game's singletons are shared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        MenuWorld play;
        // For the fresh profile both keys stay unset, which exercises the defaults and not stored
        // zeros.
        if (c.story >= 0) {
            play.world.Prefs().SetInt(StaticKey::LastStoryIndex, c.story);
            play.world.Prefs().SetInt(StaticKey::LastLevelIndexKey(c.story), c.level);
        }
        play.Start();
        // The last click is compared before and after the press: a changed value means that the
        // button made its click sound.
        const int click = play.LastClick();
        play.Input([&] { play.TheMenu().GamePlayButtonClicked(); });
        EXPECT_EQ(Overlay(play), AdKind::Interstitial);
        EXPECT_NE(play.LastClick(), click);
        EXPECT_EQ(play.VisibleScreens(), Screens{"loadingScreen"});
        EXPECT_EQ(play.world.Prefs().GetInt(StaticKey::LevelToPlay, 0), c.levelToPlay);

        // The scene loads behind the bar and its label, then takes over.
        play.world.RunFrames(1);
        EXPECT_EQ(play.world.Engine().Loader().ActiveSceneName(), "Menu");
        // Good only while "Menu" is active; the four frames below finish the load and replace the
        // scene.
        const Menu& menu = play.TheMenu();
        EXPECT_GT(menu.loadingTopImage->FillAmount(), 0.0f);
        EXPECT_TRUE(menu.loadingScreenProgress->text.ends_with(" %")) << menu.loadingScreenProgress->text;
        play.world.RunFrames(4);
        EXPECT_EQ(play.world.Engine().Loader().ActiveSceneName(), c.scene);
        EXPECT_EQ(play.Problems(), Lines{});
    }
}

TEST_F(MenuActionsTest, PlayWithAStoryTheCatalogueLacksStaysOnTheMenuAndSaysWhy) {
    // The catalogue has stories 0 and 1, so 5 fails the range check. That happens before the
    // click, the loading screen and the write of LevelToPlay, and the checks below confirm that
    // none of them took place.
    game.world.Prefs().SetInt(StaticKey::LastStoryIndex, 5);
    const int click = game.LastClick();
    game.Input([&] { TheMenu().GamePlayButtonClicked(); });
    EXPECT_EQ(game.VisibleScreens(), Screens{"menuScreen"}) << "no loading screen that would never end";
    EXPECT_EQ(game.LastClick(), click);
    EXPECT_EQ(game.world.Prefs().GetInt(StaticKey::LevelToPlay, -1), -1);
    EXPECT_EQ(game.world.DrainLog(), Lines{"test input failed: story index 5 outside the 2 stories"});
}

TEST_F(MenuActionsTest, OutsidePagesComeFromTheSettingsAndTheAppIdIsEscapedIntoTheStoreAddress) {
    // A member function pointer lets one loop press different buttons. The last two cases open
    // fixed pages, in which the identifier plays no part.
    struct Case {
        const char* what;
        void (Menu::*handler)();
        std::string detailsPage;
        std::string appId;
        std::string opened;
    };
    // Escaping works byte by byte: a space becomes %20, and the two UTF-8 bytes of the accented
    // letter become %C3%A9, while letters and dots stay. The identifier is joined with "?", or
    // with "&" if the page already has a query, as "?hl=en" does.
    const std::vector<Case> cases = {
        {"rate us", &Menu::RateUs, testsupport::kStoreDetailsPage, "com.example.shooter",
         "https://store.example.com/apps/details?id=com.example.shooter"},
        {"an identifier with query characters", &Menu::RateUs, testsupport::kStoreDetailsPage, "a b&c=d#e/f?",
         "https://store.example.com/apps/details?id=a%20b%26c%3Dd%23e%2Ff%3F"},
        {"a non-ASCII identifier", &Menu::RateUs, testsupport::kStoreDetailsPage, "caf\xc3\xa9",
         "https://store.example.com/apps/details?id=caf%C3%A9"},
        {"a details page with a query", &Menu::RateUs, "https://store.example.com/details?hl=en", "x.y",
         "https://store.example.com/details?hl=en&id=x.y"},
        {"more games", &Menu::MoreGames, testsupport::kStoreDetailsPage, "x", testsupport::kDeveloperPage},
        {"privacy", &Menu::PrivacyPolicy, testsupport::kStoreDetailsPage, "x", testsupport::kPrivacyPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Changed while the menu is already running, so the handlers have to read the page and the
        // identifier at the press and not at the start.
        game.settings.Set("pages.storeDetails", c.detailsPage);
        game.world.Engine().App().SetApplicationIdentifier(c.appId);
        const int click = game.LastClick();
        game.Input([&] { (TheMenu().*c.handler)(); });
        EXPECT_EQ(game.Opened(), Lines{c.opened});
        EXPECT_NE(game.LastClick(), click);
        EXPECT_EQ(game.VisibleScreens(), Screens{"menuScreen"});
    }
}

TEST_F(MenuActionsTest, APageMissingFromTheSettingsOpensNothingAndIsLogged) {
    game.settings.Set("pages.developer", "");
    game.Input([&] { TheMenu().MoreGames(); });
    EXPECT_EQ(game.Opened(), Lines{});
    // The line lacks the "test input failed" prefix that a throwing handler gets: the menu reports
    // the gap itself and returns normally. It names the settings key, which is what has to be
    // filled in.
    EXPECT_EQ(game.world.DrainLog(), Lines{"Menu: no address for pages.developer in the settings"});
}

TEST_F(MenuActionsTest, RewardButtonsSetTheAmountOfTheLastOnePressed) {
    // One manager serves both buttons, and its amount and type are single fields. The second press
    // replaces them, 25 and Cash becoming 3 and Medal, even with the first video still up.
    AdsManager& ads = *AdsManager::instance(game.world.Engine());
    game.Input([&] { TheMenu().ShowRewardedVideCash(); });
    EXPECT_EQ(ads.rewardAmount, 25);
    EXPECT_EQ(ads.currentRewardType, AdsManager::RewardType::Cash);
    EXPECT_EQ(Overlay(game), AdKind::Rewarded);
    // Pressed before the video has finished: the medal button's amount and type stand.
    game.Input([&] { TheMenu().ShowRewardedVideMedal(); });
    EXPECT_EQ(ads.rewardAmount, 3);
    EXPECT_EQ(ads.currentRewardType, AdsManager::RewardType::Medal);
    EXPECT_EQ(game.VisibleScreens(), Screens{"menuScreen"});
}

TEST_F(MenuActionsTest, MoreGamesAdvertShowsAnInterstitialWithoutClickOrScreenChange) {
    const int click = game.LastClick();
    game.Input([&] { TheMenu().ShowMoreGameAds(); });
    EXPECT_EQ(Overlay(game), AdKind::Interstitial);
    // An unchanged click value shows that this handler makes no click sound, unlike the play
    // button's.
    EXPECT_EQ(game.LastClick(), click);
    EXPECT_EQ(game.VisibleScreens(), Screens{"menuScreen"});
}

}  // namespace
