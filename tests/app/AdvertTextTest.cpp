// A rewarded video on screen says what the game grants when it ends, not the ad network's own
// figure, which the game never pays.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowHarness.h"
#include "platform/adsdk/AdClient.h"
#include "platform/ui/UiButton.h"
#include "play/ConsoleLookup.h"

namespace windowtest {
namespace {

TEST(AdvertTextTest, ARewardedVideoPromisesWhatTheGameGrantsAndAnInterstitialNothing) {
    struct Case {
        const char* button;  // clicked in the menu to bring the advert up
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"/Menu/StoreScreen/CashVideoButton",
         {"REWARDED VIDEO", "Watch 15 s more to earn 25 cash", "Closing now forfeits the reward"}},
        {"/Menu/StoreScreen/MedalVideoButton",
         {"REWARDED VIDEO", "Watch 15 s more to earn 3 medals", "Closing now forfeits the reward"}},
        {"/Menu/MainScreen/MoreGamesButton", {"ADVERTISEMENT", "Ends in 5 s", "Close it any time with the X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Harness h;
        h.AcceptConsent();
        h.Show("Menu");
        h.Frames(60);  // the adverts load
        EXPECT_TRUE(h.FrontEnd().AdvertLines().empty()) << "no advert before the click";
        ConsoleLookup lookup(*h.app);
        platform::SceneNode& node = lookup.Node(c.button);
        node.Parent()->SetActive(true);  // the button's screen
        node.GetComponent<platform::UiButton>()->Click();
        h.Engine().EndInput();
        h.Frames(1);
        EXPECT_EQ(h.FrontEnd().AdvertLines(), c.lines);
        h.shot->Render();
        EXPECT_TRUE(h.FrontEnd().Painter().Problems().empty());
    }
}

}  // namespace
}  // namespace windowtest
