// The shipped scenes load with every game type registered, and the splash's catalogue holds
// what the rest of the game expects of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "ads/AdsManager.h"
#include "catalogue/GameData.h"
#include "catalogue/StoreData.h"
#include "frontend/Loading.h"
#include "frontend/Splash.h"
#include "frontend/UpdateUI.h"
#include "platform/content/Settings.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "support/ShippedScenes.h"

namespace {

// Joins the GoogleTest fixture to ShippedScenes, whose engine, Build, Only and ContentDir the
// tests use as their own members. GoogleTest makes a new object for each test, so a scene built in
// one is not seen by another.
class ShippedContent : public ::testing::Test, public testsupport::ShippedScenes {};

TEST_F(ShippedContent, BuildListStartsWithTheSplashAndEveryListedSceneBuilds) {
    const auto list = engine.Loader().BuildList();
    // Fatal, because the three lookups below would read past the end of a shorter list.
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0], "Splash");
    EXPECT_EQ(list[1], "Loading");
    EXPECT_EQ(list[2], "Menu");
    // Takes in every scene on the list, not just the three named above, and goes on after a
    // failure so that one run names each scene that does not build.
    for (const auto& name : list) EXPECT_NO_THROW(Build(name)) << name;
}

TEST_F(ShippedContent, SplashHoldsEveryPersistentSingletonAndTheConsentPanel) {
    const auto scene = Build("Splash");
    EXPECT_EQ(Only<Splash>(*scene).waitForSecond, 2.0f);
    AdsManager& ads = Only<AdsManager>(*scene);
    ASSERT_NE(ads.GDPR.Get(), nullptr);
    EXPECT_EQ(ads.GDPR->Parent(), &ads.Node()) << "the panel travels with the manager's object";
    for (const char* name : {"AcceptButton", "PrivacyButton"}) {
        const platform::SceneNode* button = ads.GDPR->FindChild(name);
        // The fatal checks in this loop also cover the listener checks after it, which follow the
        // same pointers without testing them again.
        ASSERT_NE(button, nullptr) << name;
        ASSERT_NE(button->GetComponent<platform::UiButton>(), nullptr) << name;
        EXPECT_TRUE(button->hasRect) << name;
    }
    // Compares the whole list, so a missing listener, a second one or a different method all fail.
    EXPECT_EQ(ads.GDPR->FindChild("AcceptButton")->GetComponent<platform::UiButton>()->ListenerDescriptions(),
              std::vector<std::string>{"AdsManager.AcceptPolicy"});
    EXPECT_EQ(ads.GDPR->FindChild("PrivacyButton")->GetComponent<platform::UiButton>()->ListenerDescriptions(),
              std::vector<std::string>{"AdsManager.PrivacyPolicy"});
    std::set<std::string> types;
    // Looks only at components on the root nodes; a singleton placed on a child would not be found
    // and would fail the check below.
    for (const auto& root : scene->Roots()) {
        for (const auto& c : root->Components()) types.insert(c->TypeName());
    }
    for (const char* type : {"AudioClipFiles", "GameData", "StoreData", "GameEconomy", "GamePlayTime",
                             "CreatePlayerPrefab", "AdsManager", "Splash"}) {
        EXPECT_TRUE(types.contains(type)) << type;
    }
}

TEST_F(ShippedContent, CatalogueHasThreeChaptersOfGrowingLevels) {
    const auto scene = Build("Splash");
    const auto& stories = Only<GameData>(*scene).allStoryInformation;
    ASSERT_EQ(stories.size(), 3u);
    const std::vector<std::size_t> levels = {12, 12, 11};
    // Both running values live outside the chapter loop, so rewards may not drop from one chapter
    // to the next either: the first level of Chapter2 must pay at least what the last of Chapter1
    // does. Equal rewards pass.
    int previousCash = 0;
    int previousMedals = 0;
    for (std::size_t s = 0; s < stories.size(); ++s) {
        EXPECT_EQ(stories[s].storySceneName, "Chapter" + std::to_string(s + 1));
        // Fatal, as a wrong count means the chapter is not the one the table describes.
        ASSERT_EQ(stories[s].allLevelInformation.size(), levels[s]);
        int chapterCash = 0;
        for (const auto& level : stories[s].allLevelInformation) {
            EXPECT_FALSE(level.levelTitle.empty());
            EXPECT_FALSE(level.levelDescription.empty());
            EXPECT_GT(level.PrimaryWeaponAmo, 0);
            EXPECT_GT(level.SecondaryWeaponAmo, 0);
            EXPECT_GE(level.timeToCompleteLevel, 90.0f);
            EXPECT_LE(level.timeToCompleteLevel, 300.0f);
            EXPECT_GE(level.levelCashReward, previousCash) << level.levelTitle;
            EXPECT_GE(level.levelMedalReward, previousMedals) << level.levelTitle;
            EXPECT_GT(level.levelMedalReward, 0);
            previousCash = level.levelCashReward;
            previousMedals = level.levelMedalReward;
            chapterCash += level.levelCashReward;
        }
        // The check per level starts from 0 and lets a level pay no cash, so this makes sure that
        // the chapter as a whole pays some. Medals need no such sum, since each level must give at
        // least one.
        EXPECT_GT(chapterCash, 0);
    }
}

TEST_F(ShippedContent, StoresStandInTheirFixedOrderWithAFreeStartingGun) {
    const auto scene = Build("Splash");
    const auto& stores = Only<StoreData>(*scene).allStoreInformation;
    // The order matters as well as the count, because the checks below reach the stores by index.
    ASSERT_EQ(stores.size(), 3u);
    EXPECT_EQ(stores[0].storeName, "Guns");
    EXPECT_EQ(stores[1].storeName, "Garnade");
    EXPECT_EQ(stores[2].storeName, "Health");
    for (const auto& store : stores) EXPECT_EQ(store.allInventroyInformation.size(), 6u) << store.storeName;

    const auto& guns = stores[0].allInventroyInformation;
    EXPECT_EQ(guns[0].gunType, InventoryGame::gunType::Primary);
    EXPECT_EQ(guns[0].inventoryPrice, 0);
    EXPECT_EQ(guns[0].GearWeaponOrderIndex, 2);
    int secondaries = 0;
    // Counts over the whole list, so the secondary guns may stand at any position after the first,
    // which must be primary.
    for (const auto& gun : guns) secondaries += gun.gunType == InventoryGame::gunType::Secondary ? 1 : 0;
    EXPECT_GE(secondaries, 2);

    // The starting cash and the first two wins pay for the second gun.
    const auto& firstLevels = Only<GameData>(*scene).allStoryInformation[0].allLevelInformation;
    EXPECT_EQ(guns[1].buyingType, InventoryGame::buyingType::Cash);
    // With rewards of 100 and 150, for example, the second gun could cost at most 200 + 100 + 150
    // = 450. Raising its price or lowering either reward can break this.
    EXPECT_LE(guns[1].inventoryPrice, 200 + firstLevels[0].levelCashReward + firstLevels[1].levelCashReward);

    // Starts at 1 to pass over the guns, whose first item is free and would fail the price check.
    for (std::size_t s = 1; s < stores.size(); ++s) {
        for (const auto& item : stores[s].allInventroyInformation) {
            EXPECT_GT(item.inventoryAmmo, 0) << item.inventoryTitle;
            EXPECT_GT(item.inventoryPrice, 0) << item.inventoryTitle;
        }
    }
}

TEST_F(ShippedContent, LoadingAndMenuCarryTheirWidgets) {
    const auto loading = Build("Loading");
    const Loading& screen = Only<Loading>(*loading);
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(screen.loadingTopImage.Get(), nullptr);
    EXPECT_TRUE(screen.loadingTopImage->filled);

    const auto menu = Build("Menu");
    const UpdateUI& ui = Only<UpdateUI>(*menu);
    // None of these references is followed, so the checks are not fatal and one run reports every
    // widget left unset.
    EXPECT_NE(ui.menuMedalText.Get(), nullptr);
    EXPECT_NE(ui.menuCashText.Get(), nullptr);
    EXPECT_NE(ui.menuStarsText.Get(), nullptr);
    EXPECT_NE(ui.menuClaimReward.Get(), nullptr);
    EXPECT_NE(ui.menuClaimRewardText.Get(), nullptr);
}

TEST_F(ShippedContent, SettingsNameTheAdAccountAndThePages) {
    const platform::Settings settings = platform::Settings::FromFile(ContentDir() / "config.json");
    for (const char* key : {"applicationIdentifier", "ads.appKey", "ads.bannerUnit", "ads.interstitialUnit",
                            "ads.rewardedUnit", "pages.privacy", "pages.storeDetails", "pages.developer"}) {
        EXPECT_FALSE(settings.Get(key).empty()) << key;
    }
    // Being filled in is not enough for the pages: each must also pass the platform's own test for
    // a web address.
    for (const char* page : {"pages.privacy", "pages.storeDetails", "pages.developer"}) {
        EXPECT_TRUE(platform::AppServices::IsWebAddress(settings.Get(page))) << page;
    }
    // Asks only that the two clip names are present in the section, not what they are mapped to.
    EXPECT_EQ(settings.Section("clips").count("click"), 1u);
    EXPECT_EQ(settings.Section("clips").count("menu_music"), 1u);
}

}  // namespace
