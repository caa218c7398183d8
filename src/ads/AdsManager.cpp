/*
 * Runs the game's adverts from consent to reward. Starting the scene freezes game time until
 * consent is known; only then is the SDK initialised and an interstitial and a rewarded video
 * loaded ahead, while the banner waits for its first show call. The show methods use what has
 * loaded or start a new load, and a full-screen advert's closed event requests its successor. For
 * a rewarded video, the show call records the reward type, the opening event marks one reward as
 * owed, and the earned event clears that mark and grants. The handlers capture this object, which
 * owns the adverts they are attached to.
 */
#include "ads/AdsManager.h"

#include <string_view>
#include <utility>

#include "audio/AudioClipFiles.h"
#include "combat/Combatants.h"
#include "combat/player/FpsPlayer.h"
#include "frontend/UpdateUI.h"
#include "platform/adsdk/AdClient.h"
#include "platform/adsdk/AdPosition.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/AdSize.h"
#include "platform/adsdk/BannerView.h"
#include "platform/adsdk/InitializationStatus.h"
#include "platform/adsdk/InterstitialAd.h"
#include "platform/adsdk/RewardedAd.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ToChars.h"
#include "platform/prefs/PrefsStore.h"
#include "profile/GameEconomy.h"
#include "profile/StaticKey.h"

namespace {

using platform::ads::AdError;

// Where the settings keep the ad account's values and the privacy page.
constexpr std::string_view kAppKeySetting = "ads.appKey";
constexpr std::string_view kBannerUnitSetting = "ads.bannerUnit";
constexpr std::string_view kInterstitialUnitSetting = "ads.interstitialUnit";
constexpr std::string_view kRewardedUnitSetting = "ads.rewardedUnit";
constexpr std::string_view kPrivacyPageSetting = "pages.privacy";

// Writes only into an empty value, so a second run never overwrites what the first one filled in.
// With null settings the value stays as it was.
void FillFromSettings(std::string& value, const platform::Settings* settings, std::string_view key) {
    if (value.empty() && settings != nullptr) value = settings->Get(key);
}

}  // namespace

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

// Get hands back a reference with no null to test, so this is for paths that need the client.
// AdvertCoversScreen asks with Find instead and can answer false where no client is registered.
platform::ads::AdClient& AdsManager::Client() const {
    return GetEngine().GetServices().Get<platform::ads::AdClient>();
}

bool AdsManager::AdvertCoversScreen() const {
    const auto* client = GetEngine().GetServices().Find<platform::ads::AdClient>();
    // The null test must come first; with no client registered, no advert can be covering the
    // screen.
    return client != nullptr && client->FullScreenAdvertShowing();
}

void AdsManager::OnInstanceCreate() {
    // A value set on the scene object wins; the settings fill only what the designer left empty.
    const platform::Settings* settings = GetEngine().GetServices().Find<platform::Settings>();
    FillFromSettings(AdmobAppKey, settings, kAppKeySetting);
    FillFromSettings(AdmobBanner_Key, settings, kBannerUnitSetting);
    FillFromSettings(AdmobInterstitial_Key, settings, kInterstitialUnitSetting);
    FillFromSettings(AdmobRewarded_Key, settings, kRewardedUnitSetting);
}

// ---------------------------------------------------------------- consent

bool AdsManager::HasConsent() const { return GetEngine().Prefs().GetInt(StaticKey::AcceptPolicy, 0) != 0; }

void AdsManager::ShowConsentPanel(bool shown) {
    // A missing panel is reported only when it was meant to appear; hiding one that is not there
    // is silent.
    if (platform::SceneNode* panel = GDPR.Get()) {
        panel->SetActive(shown);
    } else if (shown) {
        GetEngine().GetLog().Write("AdsManager: no GDPR consent panel is set on its object, so consent cannot be asked");
    }
}

void AdsManager::OnStart() {
    // Everything on game time stands still until the player has answered.
    GetEngine().Clock().SetTimeScale(0.0f);
    // With consent stored, the clock stops and restarts within this one call and the panel is
    // hidden. Otherwise the time scale stays at 0 after this method returns, and AcceptPolicy is
    // what sets it back to 1.
    if (HasConsent()) {
        SetUpAdvertisment();
        GetEngine().Clock().SetTimeScale(1.0f);
        ShowConsentPanel(false);
    } else {
        ShowConsentPanel(true);
    }
}

void AdsManager::AcceptPolicy() {
    AudioClipFiles::PlayClick(GetEngine());
    SetUpAdvertisment();
    // The stored 1 is what HasConsent reads as a yes (any value but 0 counts), so the next OnStart
    // sets up the adverts without showing the panel again.
    GetEngine().Prefs().SetInt(StaticKey::AcceptPolicy, 1);
    GetEngine().Prefs().RequireDurable();
    GetEngine().Clock().SetTimeScale(1.0f);
    ShowConsentPanel(false);
}

// Reading the policy is not an answer: neither the stored consent, the time scale nor the panel
// changes here, so the question stays open.
void AdsManager::PrivacyPolicy() {
    AudioClipFiles::PlayClick(GetEngine());
    const platform::Settings* settings = GetEngine().GetServices().Find<platform::Settings>();
    GetEngine().App().OpenURL(settings != nullptr ? settings->Get(kPrivacyPageSetting) : std::string{});
}

// ---------------------------------------------------------------- set-up and requests

void AdsManager::SetUpAdvertisment() {
    // The adverts are asked for at once; the SDK accepts loads before it has finished starting.
    Client().Initialize([](platform::ads::InitializationStatus) {});
    // The banner is left out on purpose of this first load: ShowBanner creates it when the game
    // first wants one.
    RequestInterstitial();
    RequestRewarded();
}

void AdsManager::RequestBanner() {
    // The old view is destroyed before its successor is built, so two banner views never exist
    // side by side.
    bannerView.reset();
    bannerView = std::make_unique<platform::ads::BannerView>(Client(), AdmobBanner_Key, platform::ads::AdSize::Banner(),
                                                              platform::ads::AdPosition::TopRight);
    bannerView->OnAdLoaded.Add([this] { HandleOnAdLoaded(); });
    bannerView->OnAdFailedToLoad.Add([this](const AdError& error) { HandleOnAdFailedToLoad(error); });
    bannerView->OnAdOpening.Add([this] { HandleOnAdOpened(); });
    bannerView->OnAdClosed.Add([this] { HandleOnAdClosed(); });
    // Loading comes after the handlers are attached, so no result of this load can arrive unheard.
    // The two full-screen requests keep the same order.
    bannerView->LoadAd(platform::ads::AdRequest{});
}

void AdsManager::RequestInterstitial() {
    // Dropping the old advert stops its events, even one raised right now (this may run inside
    // its own closed handler).
    interstitial.reset();
    interstitial = std::make_unique<platform::ads::InterstitialAd>(Client(), AdmobInterstitial_Key);
    interstitial->OnAdFailedToLoad.Add([this](const AdError& error) { HandleOnAdFailedToLoadInt(error); });
    interstitial->OnAdOpening.Add([this] { HandleOnAdOpenedInt(); });
    interstitial->OnAdClosed.Add([this] { HandleOnAdClosedInt(); });
    interstitial->LoadAd(platform::ads::AdRequest{});
}

void AdsManager::RequestRewarded() {
    // The one that just closed stays until the next takes its place: a reward its network
    // delivers after the close still reaches the game.
    closedRewardedAd_ = std::move(rewardedAd);
    // The move above left rewardedAd null, and it also destroyed whatever closedRewardedAd_ held.
    // At most two videos are therefore alive: on the first request none is kept, on the second the
    // first video is, and on the third the first is destroyed and the second kept.
    rewardedAd = std::make_unique<platform::ads::RewardedAd>(Client(), AdmobRewarded_Key);
    rewardedAd->OnAdLoaded.Add([this] { HandleRewardedAdLoaded(); });
    rewardedAd->OnAdFailedToLoad.Add([this](const AdError& error) { HandleRewardedAdFailedToLoad(error); });
    rewardedAd->OnAdOpening.Add([this] { HandleRewardedAdOpening(); });
    rewardedAd->OnAdFailedToShow.Add([this](const AdError& error) { HandleRewardedAdFailedToShow(error); });
    rewardedAd->OnUserEarnedReward.Add([this](const platform::ads::Reward& reward) { HandleUserEarnedReward(reward); });
    rewardedAd->OnAdClosed.Add([this] { HandleRewardedAdClosed(); });
    rewardedAd->LoadAd(platform::ads::AdRequest{});
}

// ---------------------------------------------------------------- showing

void AdsManager::ShowBanner() {
    // Consent is read from the preferences because a null bannerView proves nothing here: set-up
    // creates no banner, so the pointer is null after consent too, until the first call gets past
    // this test.
    if (!HasConsent()) return;
    if (bannerView) {
        bannerView->Show();
    } else {
        RequestBanner();
    }
}

void AdsManager::HideBanner() {
    // The view is only hidden, not dropped, so the next ShowBanner shows it again without a new
    // load. isBannerShow does not change, as it follows loading and not visibility.
    if (bannerView) bannerView->Hide();
}

void AdsManager::ShowInterstitial() {
    // Before consent no interstitial exists, and none may be asked for.
    if (!interstitial) return;
    if (interstitial->IsLoaded()) {
        interstitial->Show();
    } else {
        // This is also the retry after a failed load, since the failure handler only logs and
        // requests nothing itself.
        RequestInterstitial();
    }
}

void AdsManager::ShowRewardedVideo(RewardType rType) {
    // Before consent no video exists, and none may be asked for: nothing is recorded either.
    if (!rewardedAd) return;
    // Recorded before the loaded test, so the type changes even when no video can be shown this
    // time. The grant reads it later, when the reward arrives.
    currentRewardType = rType;
    GetEngine().GetLog().Write("Reward function call...");
    if (rewardedAd->IsLoaded()) {
        rewardedAd->Show();
    } else {
        RequestRewarded();
    }
}

// ---------------------------------------------------------------- rewards

void AdsManager::AllRewardedAds_Success() {
    platform::Engine& engine = GetEngine();
    // Each call grants anew; the rule of one reward per opened video is kept by
    // HandleUserEarnedReward before it calls here.
    switch (currentRewardType) {
        case RewardType::HealthPack:
            // Outside a level (the video ended after its scene went) there is nobody to heal.
            if (combat::FpsPlayer* player = combat::Combatants::FindPlayerPart(engine)) {
                player->HealPlayer(kRewardedVideoHeal, false);
            } else {
                engine.GetLog().Write("HealthPack reward: no player in the scene to heal");
            }
            break;
        case RewardType::Medal:
            if (GameEconomy* economy = GameEconomy::instance(GetEngine())) {
                // With the default rewardAmount of 25 this adds 25 medals; the amount named by the
                // ad network plays no part.
                economy->AddMedal(rewardAmount);
                // A reward earned by watching is claimed for good.
                engine.Prefs().RequireDurable();
            } else {
                engine.GetLog().Write("Medal reward: no GameEconomy, so no medals were added");
            }
            break;
        case RewardType::Cash:
            if (GameEconomy* economy = GameEconomy::instance(GetEngine())) {
                economy->AddCash(rewardAmount);
                // Requested only after cash was really added, and before the menu refresh below,
                // so the header is redrawn after the total has changed.
                engine.Prefs().RequireDurable();
            } else {
                engine.GetLog().Write("Cash reward: no GameEconomy, so no cash was added");
            }
            // Outside the menu there is no header to refresh.
            if (UpdateUI* ui = UpdateUI::instance(GetEngine())) ui->GameMenuScreenUI();
            engine.GetLog().Write("Cash Add . . . .");
            break;
        // These types grant nothing, yet the caller has already counted the video in
        // rewardsGranted. Listing them without a default lets a compiler warn when a new
        // RewardType is not handled.
        case RewardType::NoReward:
        case RewardType::Free:
        case RewardType::Gun:
        case RewardType::Level:
            break;
    }
}

// ---------------------------------------------------------------- banner events

void AdsManager::HandleOnAdLoaded() {
    GetEngine().GetLog().Write("HandleAdLoaded event received");
    isBannerShow = true;
}

void AdsManager::HandleOnAdFailedToLoad(const AdError& error) {
    GetEngine().GetLog().Write("HandleFailedToReceiveAd event received with message: " + error.message);
    isBannerShow = false;
}

void AdsManager::HandleOnAdOpened() { GetEngine().GetLog().Write("HandleAdOpened event received"); }

void AdsManager::HandleOnAdClosed() { GetEngine().GetLog().Write("HandleAdClosed event received"); }

// ---------------------------------------------------------------- interstitial events

void AdsManager::HandleOnAdFailedToLoadInt(const AdError&) {
    GetEngine().GetLog().Write("HandleOnAdFailedToLoadInt event received");
}

void AdsManager::HandleOnAdOpenedInt() { GetEngine().GetLog().Write("HandleAdOpened event received"); }

void AdsManager::HandleOnAdClosedInt() {
    GetEngine().GetLog().Write("HandleAdClosed event received");
    // Kept as the last step, because it destroys the advert whose closed event is running now.
    RequestInterstitial();
}

// ---------------------------------------------------------------- rewarded video events

void AdsManager::HandleRewardedAdLoaded() {
    GetEngine().GetLog().Write("HandleRewardedAdLoaded event received");
    isRewardAvailable = true;
}

void AdsManager::HandleRewardedAdFailedToLoad(const AdError& error) {
    GetEngine().GetLog().Write("HandleRewardedAdFailedToLoad event received with message: " + error.message);
}

void AdsManager::HandleRewardedAdOpening() {
    // Each opening is worth one reward. The flag is not cleared on close, so a reward that arrives
    // after the close is still granted.
    rewardOwed_ = true;
    GetEngine().GetLog().Write("HandleRewardedAdOpening event received");
}

void AdsManager::HandleRewardedAdFailedToShow(const AdError&) { isRewardAvailable = false; }

void AdsManager::HandleUserEarnedReward(const platform::ads::Reward& reward) {
    // Logged before the duplicate test, so repeated deliveries show up in the log too.
    GetEngine().GetLog().Write("HandleRewardedAdRewarded event received for " + platform::ShortestDecimal(reward.amount) + " " +
                               reward.type);
    // The exchange reads the flag and clears it in one step, before anything is granted. For one
    // video delivered twice, the first call gets true, raises rewardsGranted from 0 to 1 and
    // grants; the second gets false and returns with the count still at 1.
    if (!std::exchange(rewardOwed_, false)) {
        GetEngine().GetLog().Write("Reward already granted for this video: not granted again");
        return;
    }
    GetEngine().GetLog().Write("Reward Earn");
    ++rewardsGranted;
    AllRewardedAds_Success();
}

void AdsManager::HandleRewardedAdClosed() {
    GetEngine().GetLog().Write("Reward Closed");
    // The closing video is raising this event, so RequestRewarded moves it aside rather than
    // destroying it here.
    RequestRewarded();
}
