// `screen` shows what a player sees, the ads SDK's drawing included: an advert that covers the
// game is the last node of the tree, saying what takes it away, and so is a banner. Before, a
// level under its start advert printed as if nothing covered it.
#include <string>

#include <gtest/gtest.h>

#include "ConsoleGame.h"

namespace {

// The last line of the screen.
std::string LastLine(std::string screen) {
    while (!screen.empty() && screen.back() == '\n') screen.pop_back();
    return screen.substr(screen.rfind('\n') + 1);
}

TEST(ScreenAdvert, AnAdvertOnScreenIsTheLastNodeOfTheTree) {
    constexpr const char* kLevel =
        "setpref AcceptPolicy int 1\nframes 1\nsetpref LastStoryIndex int 0\nsetpref LevelToPlay int 1\n"
        "load Chapter1\nwait 1\n";
    constexpr const char* kMenu = "click /AdsManager/GDPR/AcceptButton\nuntil-scene Menu\nwait 1\n";
    struct Case {
        const char* what;
        std::string setup;
        const char* last;  // "" for no advert on screen
    };
    const Case cases[] = {
        {"the interstitial over a resumed level", std::string(kLevel) + "call GameController.PauseGame\ncall GameController.ResumeGame\n",
         "  Advert \"interstitial, 5.0 s left\" <covers the game: ads close, or ads finish>"},
        {"a rewarded video for health", std::string(kLevel) + "call GameController.HealthRewardedVideo\nwait 1\n",
         "  Advert \"rewarded video, 14.0 s left\" <covers the game: ads finish earns its reward, ads close forfeits it>"},
        {"the menu's banner", kMenu, "  Banner \"advert\" <at the top-right: ads click opens its page>"},
        {"the banner's page", std::string(kMenu) + "ads click\n",
         "  Advert \"the banner's page, 5.0 s left\" <covers the game: ads close>"},
        {"a level with none", kLevel, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConsoleGame game;
        ASSERT_EQ(game.Run(c.setup), 0) << game.TakeOutput();
        game.TakeOutput();
        const std::string screen = game.console.Screen();
        if (*c.last == '\0') {
            EXPECT_EQ(screen.find("\n  Advert "), std::string::npos) << screen;
            EXPECT_EQ(screen.find("\n  Banner "), std::string::npos) << screen;
        } else {
            EXPECT_EQ(LastLine(screen), c.last);
        }
    }
}

}  // namespace
