// What a rewarded video grants, by reward type, and where its target is missing.
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "combat/Combatants.h"

namespace {

using adstest::AdsWorld;
using Lines = std::vector<std::string>;
using RewardType = AdsManager::RewardType;

// Runs a rewarded video of `type` to its end, as the player watching it would.
void WatchToTheEnd(AdsWorld& ads, RewardType type) {
    ads.Input([&] { ads.Manager().ShowRewardedVideo(type); });
    ads.Settle();
    ASSERT_TRUE(ads.Network().FinishOverlay());
    ads.Settle();
}

float PlayerHitPoints(AdsWorld& ads) { return combat::Combatants::PlayerHitPoints(ads.world.Engine()); }

TEST(AdsRewards, EveryRewardTypeGrantsItsOwnRewardOnlyInItsScene) {
    struct Case {
        RewardType type;
        const char* scene;
        int cash;
        int medals;
        float hitPoints;  // of the level's player; -1 outside a level
        const char* headerCash;
    };
    const std::vector<Case> cases = {
        {RewardType::NoReward, "Menu", 0, 0, -1, ""},
        {RewardType::HealthPack, "Level", 0, 0, 130, nullptr},  // 50 + 80, rewardAmount ignored
        {RewardType::Free, "Menu", 0, 0, -1, ""},
        {RewardType::Cash, "Menu", 7, 0, -1, "7"},  // the header is refreshed
        {RewardType::Medal, "Menu", 0, 7, -1, ""},  // the header is not
        {RewardType::Gun, "Level", 0, 0, 50, nullptr},
        {RewardType::Level, "Menu", 0, 0, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        AdsWorld ads;
        ads.BootConsented();
        ads.world.LoadScene(c.scene);
        ads.Manager().rewardAmount = 7;
        WatchToTheEnd(ads, c.type);
        EXPECT_EQ(ads.Pref(StaticKey::Cash), c.cash);
        EXPECT_EQ(ads.Pref(StaticKey::Medal), c.medals);
        EXPECT_EQ(ads.world.Prefs().durableCommits, c.cash + c.medals > 0 ? 1 : 0)
            << "a reward credited to the profile is claimed for good";
        if (c.hitPoints >= 0) {
            EXPECT_FLOAT_EQ(PlayerHitPoints(ads), c.hitPoints);
        }
        if (c.headerCash != nullptr) {
            EXPECT_EQ(UpdateUI::instance(ads.world.Engine())->menuCashText->text, c.headerCash);
        }
        EXPECT_EQ(ads.Manager().currentRewardType, c.type) << "the type is kept after granting";
    }
}

TEST(AdsRewards, HealthPackHealsAsAnOrdinaryHeal) {
    AdsWorld ads;
    ads.BootConsented();
    ads.world.LoadScene("Level");
    WatchToTheEnd(ads, RewardType::HealthPack);
    const combat::FpsPlayer& player = combat::Combatants::PlayerPart(ads.world.Engine());
    EXPECT_FALSE(player.LastHealWasHungryThirsty());
    EXPECT_FLOAT_EQ(player.hitPoints, 130.0f);
}

TEST(AdsRewards, AmountOfTheLastButtonStaysUntilAnotherIsSet) {
    AdsWorld ads;
    ads.BootConsented();
    ads.world.LoadScene("Menu");
    ads.Manager().rewardAmount = 3;  // the medal button
    WatchToTheEnd(ads, RewardType::Medal);
    EXPECT_EQ(ads.Pref(StaticKey::Medal), 3);
    EXPECT_EQ(ads.Manager().rewardAmount, 3);
    WatchToTheEnd(ads, RewardType::Cash);  // asked for without setting an amount
    EXPECT_EQ(ads.Pref(StaticKey::Cash), 3);
    ads.Manager().rewardAmount = 25;  // the cash button
    WatchToTheEnd(ads, RewardType::Cash);
    EXPECT_EQ(ads.Pref(StaticKey::Cash), 28);
}

// Regression: a reward whose target is missing must grant what it can and go on.
TEST(AdsRewards, RewardWithoutItsTargetGrantsWhatItCanAndGoesOn) {
    AdsWorld ads;
    ads.world.AddScene("PlayerWithoutKit", [](platform::Engine& engine, platform::Scene& scene) {
        scene.AddRoot(engine, "Player").AddChild("FPS Player");
    });
    ads.BootConsented();
    ads.ClearLog();

    // In the splash: no player, no UpdateUI.
    ads.Manager().currentRewardType = RewardType::HealthPack;
    ads.Input([&] { ads.Manager().AllRewardedAds_Success(); });
    EXPECT_EQ(ads.Log(), Lines{"HealthPack reward: no player in the scene to heal"});
    ads.Manager().currentRewardType = RewardType::Cash;
    ads.Input([&] { ads.Manager().AllRewardedAds_Success(); });
    EXPECT_EQ(ads.Pref(StaticKey::Cash), 25) << "the cash is added with no header to refresh";
    EXPECT_EQ(ads.Log(), Lines{"Cash Add . . . ."});

    // "Player" and "FPS Player" exist but carry no kit player.
    ads.world.LoadScene("PlayerWithoutKit");
    ads.Manager().currentRewardType = RewardType::HealthPack;
    ads.Input([&] { ads.Manager().AllRewardedAds_Success(); });
    EXPECT_EQ(ads.Log(), Lines{"HealthPack reward: no player in the scene to heal"});

    // The menu scene gone: the dead UpdateUI is no live instance.
    ads.world.LoadScene("Menu");
    ads.world.LoadScene("Level");
    ads.Manager().currentRewardType = RewardType::Cash;
    ads.Input([&] { ads.Manager().AllRewardedAds_Success(); });
    EXPECT_EQ(ads.Pref(StaticKey::Cash), 50);
    EXPECT_EQ(ads.Log(), Lines{"Cash Add . . . ."});
}

}  // namespace
