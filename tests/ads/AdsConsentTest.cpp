// The consent gate, the set-up it leads to, the privacy page, and the ad account values.
#include <gtest/gtest.h>

#include <algorithm>

#include "AdsWorld.h"
#include "platform/adsdk/AdKind.h"

namespace {

using adstest::AdsWorld;
using platform::ads::AdKind;
using platform::ads::AdStatus;

// True while the SDK is not initialised and no kind, banner included, has been asked to load.
// Failed loads count too, as the test is on requests and not on loaded ads.
bool NoAdvertExists(const platform::ads::AdSdkState& sdk) {
    return !sdk.initialised && std::all_of(platform::ads::kAllAdKinds.begin(), platform::ads::kAllAdKinds.end(),
                                           [&](AdKind kind) { return sdk.Of(kind).counts.loads == 0; });
}

// Follows a first run through the gate: time scale 0 with the panel up, then on acceptance the
// choice is stored, time runs again and the SDK set-up starts.
TEST(AdsConsent, FreshProfileShowsThePanelWithTimeStoppedUntilAccepted) {
    AdsWorld ads;
    ads.Boot();
    platform::Engine& engine = ads.world.Engine();
    EXPECT_EQ(engine.Clock().TimeScale(), 0.0f);
    EXPECT_TRUE(ads.Manager().GDPR->ActiveSelf());
    // Ten seconds pass without input to show that the gate does not open by itself.
    ads.world.RunSeconds(10);
    EXPECT_EQ(engine.Clock().TimeScale(), 0.0f);
    EXPECT_TRUE(NoAdvertExists(ads.Sdk()));
    // The fallback -1 tells a missing key from a stored 0.
    EXPECT_EQ(ads.world.Prefs().GetInt(StaticKey::AcceptPolicy, -1), -1) << "nothing is stored before accepting";

    EXPECT_EQ(ads.world.Prefs().durableCommits, 0);
    ads.Input([&] { ads.Manager().AcceptPolicy(); });
    EXPECT_EQ(ads.Pref(StaticKey::AcceptPolicy), 1);
    EXPECT_EQ(ads.world.Prefs().durableCommits, 1) << "accepted consent waits for the disk";
    EXPECT_EQ(engine.Clock().TimeScale(), 1.0f);
    EXPECT_FALSE(ads.Manager().GDPR->ActiveSelf());
    ads.Settle();
    const auto sdk = ads.Sdk();
    EXPECT_TRUE(sdk.initialised);
    EXPECT_EQ(sdk.Of(AdKind::Interstitial).status, AdStatus::Loaded);
    EXPECT_EQ(sdk.Of(AdKind::Rewarded).status, AdStatus::Loaded);
    EXPECT_EQ(sdk.Of(AdKind::Banner).status, AdStatus::None) << "the set-up asks for no banner";
    EXPECT_TRUE(ads.Manager().isRewardAvailable);
}

// The value 7 shows that consent does not have to be stored as exactly 1, and that it is left as
// found, not normalised to 1.
TEST(AdsConsent, ConsentGivenOnAnEarlierRunSkipsThePanelAndSetsUpAtOnce) {
    for (const int stored : {1, 7}) {
        AdsWorld ads;
        // Has to be stored before the boot, because the gate reads it as the manager starts.
        ads.world.Prefs().SetInt(StaticKey::AcceptPolicy, stored);
        ads.Boot();
        EXPECT_EQ(ads.world.Engine().Clock().TimeScale(), 1.0f) << stored;
        EXPECT_FALSE(ads.Manager().GDPR->ActiveSelf()) << stored;
        EXPECT_EQ(ads.Sdk().Of(AdKind::Interstitial).counts.loads, 1) << stored;
        EXPECT_EQ(ads.Sdk().Of(AdKind::Rewarded).counts.loads, 1) << stored;
        EXPECT_EQ(ads.Pref(StaticKey::AcceptPolicy), stored) << "nothing is rewritten";
    }
}

// The first manager outlives the scene change, so the scene "Again" briefly brings a second one.
// The newcomer must remove its own object and leave the first as the instance.
TEST(AdsConsent, SecondManagerInALaterSceneDestroysItselfAndTheFirstKeepsItsState) {
    AdsWorld ads;
    ads.world.AddScene("Again", [](platform::Engine& engine, platform::Scene& scene) {
        platform::SceneNode& holder = scene.AddRoot(engine, "AdsManager");
        holder.AddComponent<AdsManager>().GDPR = &holder.AddChild("GDPR");
    });
    ads.BootConsented();
    AdsManager* first = &ads.Manager();
    // A marked value, so a manager that was reset or replaced would show.
    first->rewardAmount = 3;
    ads.world.LoadScene("Again");
    ads.Settle();
    EXPECT_EQ(AdsManager::instance(ads.world.Engine()), first);
    EXPECT_EQ(first->rewardAmount, 3);
    // The survivor is not among the new scene's roots, so finding nothing here means that the
    // newcomer's object is gone.
    EXPECT_EQ(ads.world.Engine().ActiveScene()->FindRoot("AdsManager"), nullptr);
    // The newcomer ran no consent gate and asked for no advert.
    EXPECT_EQ(ads.Sdk().Of(AdKind::Interstitial).counts.loads, 1);
    EXPECT_EQ(ads.world.Engine().Clock().TimeScale(), 1.0f);
}

// With no panel nobody can accept, so the game stays held at time scale 0 and the log line is the
// one sign of the cause.
TEST(AdsConsent, MissingPanelIsReportedAndTimeStaysStopped) {
    AdsWorld ads;
    // Applied to the manager before it starts, so the gate itself meets the missing panel.
    ads.configure = [](AdsManager& manager) { manager.GDPR = nullptr; };
    ads.Boot();
    EXPECT_EQ(ads.world.Engine().Clock().TimeScale(), 0.0f);
    EXPECT_EQ(ads.Log(), std::vector<std::string>{
                             "AdsManager: no GDPR consent panel is set on its object, so consent cannot be asked"});
}

TEST(AdsConsent, PrivacyButtonOpensThePrivacyPage) {
    AdsWorld ads;
    ads.Boot();
    ads.Input([&] { ads.Manager().PrivacyPolicy(); });
    // The whole list is compared, so opening the page twice for one press would fail as well.
    EXPECT_EQ(ads.world.Engine().App().DrainOpened(), std::vector<std::string>{adstest::kPrivacyPage});
    EXPECT_TRUE(ads.Manager().GDPR->ActiveSelf()) << "reading the policy is not consenting";
}

// The banner is requested by hand because the set-up loads only the interstitial and the rewarded
// video; without it there would be no banner unit to compare.
TEST(AdsConsent, AdUnitsComeFromTheSettingsWhenTheSceneLeavesThemEmptyAndAreNeverLogged) {
    AdsWorld ads;
    ads.BootConsented();
    ads.Input([&] { ads.Manager().ShowBanner(); });
    ads.Settle();
    const auto sdk = ads.Sdk();
    EXPECT_EQ(sdk.Of(AdKind::Banner).adUnitId, adstest::kBannerUnit);
    EXPECT_EQ(sdk.Of(AdKind::Interstitial).adUnitId, adstest::kInterstitialUnit);
    EXPECT_EQ(sdk.Of(AdKind::Rewarded).adUnitId, adstest::kRewardedUnit);
    EXPECT_EQ(sdk.Of(AdKind::Banner).size, platform::ads::AdSize::Banner());
    EXPECT_EQ(sdk.Of(AdKind::Banner).position, platform::ads::AdPosition::TopRight);
    EXPECT_EQ(sdk.Of(AdKind::Banner).lastRequest, platform::ads::AdRequest{});
    const auto log = ads.Log();
    // An empty log would let the loop below pass without having checked a single line.
    EXPECT_FALSE(log.empty());
    for (const auto& line : log) {
        EXPECT_EQ(line.find("test-"), std::string::npos) << line;
    }
}

}  // namespace
