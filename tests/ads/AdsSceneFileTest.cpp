// AdsManager as scene files name it: its enumeration, fields and handlers, bound by name.
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/AdsTypes.h"
#include "platform/adsdk/AdKind.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneFileSource.h"
#include "platform/content/WidgetTypes.h"
#include "platform/ui/UiButton.h"
#include "profile/ProfileTypes.h"
#include "support/ContentFolder.h"

namespace {

using adstest::AdsWorld;
using platform::ads::AdKind;

// The widget, profile and ads registrations together cover the component names that kSplash uses;
// a test that loads the scene needs all three.
platform::ComponentRegistry AdsRegistry() {
    platform::ComponentRegistry registry;
    platform::RegisterWidgetTypes(registry);
    RegisterProfileTypes(registry);
    RegisterAdsTypes(registry);
    return registry;
}

// Sets the interstitial unit and leaves the rewarded one out, so that one scene shows both the
// override and the fallback to the settings. MedalButton stands outside the GDPR panel and can
// still be pressed once the panel is hidden. Its onClick uses the object form because the handler
// takes an argument.
constexpr const char* kSplash = R"({"objects": [
  {"name": "GameEconomy", "components": {"GameEconomy": {}}},
  {"name": "AdsManager",
   "components": {"AdsManager": {"GDPR": "GDPR", "AdmobInterstitial_Key": "scene-interstitial", "rewardAmount": 5}},
   "children": [
     {"name": "GDPR", "rect": {"anchor": [0.5, 0.5], "pos": [0, 0], "size": [1280, 720]},
      "children": [
        {"name": "AcceptButton", "rect": {"anchor": [0.5, 0.5], "pos": [180, 160], "size": [300, 80]},
         "components": {"UiButton": {"onClick": ["AdsManager.AcceptPolicy"]}}}
      ]}
   ]},
  {"name": "MedalButton", "rect": {"anchor": [0.5, 0.5], "pos": [-180, 160], "size": [300, 80]},
   "components": {"UiButton": {"onClick": [{"call": "AdsManager.ShowRewardedVideo", "arg": "Medal"}]}}}
]})";

// The numbers are checked along with the names, so a renumbered enumeration fails here even if
// each name still exists.
TEST(AdsSceneFile, RewardTypeIsRegisteredForTheMethodsThatTakeIt) {
    const platform::ComponentRegistry registry = AdsRegistry();
    const platform::EnumTypeInfo* rewardType = registry.FindEnumByName("RewardType");
    ASSERT_NE(rewardType, nullptr);
    EXPECT_EQ(rewardType->ValueOf("NoReward"), 0);
    EXPECT_EQ(rewardType->ValueOf("HealthPack"), 1);
    EXPECT_EQ(rewardType->ValueOf("Level"), 6);
    const platform::MethodInfo* show = registry.FindComponent("AdsManager")->FindMethod("ShowRewardedVideo");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->arg, platform::ArgKind::Enumeration);
    EXPECT_EQ(show->enumName, "RewardType");
}

// Runs the real path from scene text to handler: load, accept, then ask for a video. The registry,
// folder and source are declared before the world that uses them, so they are destroyed after it.
TEST(AdsSceneFile, SceneValuesWinOverTheSettingsAndButtonsReachTheHandlers) {
    const platform::ComponentRegistry registry = AdsRegistry();
    testsupport::ContentFolder folder;
    folder.WriteBuildList({"Splash"});
    folder.WriteScene("Splash", kSplash);
    platform::SceneFileSource source(folder.Path(), registry);
    AdsWorld ads;
    // The source has to be in place before Boot, which loads the splash scene through it.
    ads.world.Engine().Loader().SetSource(&source);
    ads.Boot();
    AdsManager& manager = ads.Manager();
    EXPECT_EQ(manager.rewardAmount, 5);

    platform::SceneNode* accept = ads.world.Engine().FindByPath("/AdsManager/GDPR/AcceptButton");
    ASSERT_NE(accept, nullptr);
    ads.Input([&] { accept->GetComponent<platform::UiButton>()->Click(); });
    // Lets the ads asked for on acceptance finish loading; the medal button would otherwise find
    // no rewarded video to show.
    ads.Settle();
    EXPECT_EQ(ads.Pref(StaticKey::AcceptPolicy), 1);
    EXPECT_EQ(ads.Sdk().Of(AdKind::Interstitial).adUnitId, "scene-interstitial");
    EXPECT_EQ(ads.Sdk().Of(AdKind::Rewarded).adUnitId, adstest::kRewardedUnit);

    // The button itself was not switched off: it is inactive because its parent, the GDPR panel,
    // is.
    EXPECT_FALSE(accept->ActiveInHierarchy());

    platform::SceneNode* medal = ads.world.Engine().FindByPath("/MedalButton");
    ASSERT_NE(medal, nullptr);
    ads.Input([&] { medal->GetComponent<platform::UiButton>()->Click(); });
    EXPECT_EQ(manager.currentRewardType, AdsManager::RewardType::Medal);

    const platform::ComponentTypeInfo& type = *registry.FindComponent("AdsManager");
    // Reads the live manager, so the texts below reflect the presses above: the rewarded video is
    // showing after the medal press, and the banner is "none" because no one asked for it.
    auto describe = [&](const char* field) { return type.FindField(field)->describe(&manager, registry); };
    EXPECT_EQ(describe("AdmobInterstitial_Key"), "(set)") << "an ad account value is never shown";
    EXPECT_EQ(describe("currentRewardType"), "Medal");
    EXPECT_EQ(describe("interstitial"), "loaded");
    EXPECT_EQ(describe("rewardedAd"), "showing");
    EXPECT_EQ(describe("bannerView"), "none");
    EXPECT_EQ(describe("GDPR"), "/AdsManager/GDPR");
}

// The argument arrives as text and is turned into the enumerator by name. An unknown name throws
// and does not fall back to some default reward type.
TEST(AdsSceneFile, ConsoleCallsWithAnEnumerationName) {
    const platform::ComponentRegistry registry = AdsRegistry();
    AdsWorld ads;
    ads.BootConsented();
    const platform::MethodInfo& show = *registry.FindComponent("AdsManager")->FindMethod("ShowRewardedVideo");
    show.invoke(ads.Manager(), std::string("HealthPack"));
    EXPECT_EQ(ads.Manager().currentRewardType, AdsManager::RewardType::HealthPack);
    EXPECT_THROW(show.invoke(ads.Manager(), std::string("Bogus")), std::invalid_argument);
}

}  // namespace
