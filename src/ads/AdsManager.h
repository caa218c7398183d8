#pragma once

#include <memory>
#include <string>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/Reward.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Singleton.h"

namespace platform {
class ComponentRegistry;
namespace ads {
class AdClient;
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace ads
}  // namespace platform

// The one gateway to the ads SDK: asks for consent once, then sets the SDK up, keeps one
// banner view, one interstitial and one rewarded video, shows them when the game asks, loads
// a new full-screen advert after each one closes, and grants the reward of a finished video.
// A persistent singleton; its consent panel (GDPR) is a child of its object, so the panel
// survives scene changes and covers whichever scene shows until the player accepts.
//
// Until consent no SDK object exists: the show calls then do nothing. Every SDK event reaches
// the handlers below on the main loop (the SDK hands its events to the engine's queue).
class AdsManager : public platform::PersistentSingleton<AdsManager> {
public:
    // What a finished rewarded video grants.
    enum class RewardType {
        NoReward = 0,
        HealthPack = 1,  // heals the level's player by kRewardedVideoHeal
        Free = 2,
        Cash = 3,   // rewardAmount cash, and the menu header is refreshed
        Medal = 4,  // rewardAmount medals
        Gun = 5,
        Level = 6,
    };

    // Hit points a finished HealthPack video gives back (less than a health pack of the
    // player's stock); rewardAmount does not apply to it.
    static constexpr float kRewardedVideoHeal = 80.0f;
    // Cash or medals of a Cash or Medal video until a caller sets another amount.
    static constexpr int kDefaultRewardAmount = 25;

    int rewardAmount = kDefaultRewardAmount;         // callers set it before asking for a video
    RewardType currentRewardType = RewardType::Free;  // of the video asked for last; never reset
    platform::Ref<platform::SceneNode> GDPR;          // the consent panel, designer-set
    bool isRewardAvailable = false;                    // a rewarded video has loaded
    bool isBannerShow = false;                         // the banner has loaded
    int rewardsGranted = 0;                            // rewarded videos' rewards granted so far

    // --- button handlers and the game's calls ---
    void AcceptPolicy();
    void PrivacyPolicy();
    void RequestRewarded();
    // The first call after consent creates and loads the banner view; later calls show it.
    void ShowBanner();
    void HideBanner();
    // Shows a loaded interstitial, or asks for a new one and shows nothing this time.
    void ShowInterstitial();
    // Records rType, then shows a loaded video, or asks for a new one and grants nothing.
    void ShowRewardedVideo(RewardType rType);
    // Grants the reward of currentRewardType.
    void AllRewardedAds_Success();
    // Whether an interstitial or a rewarded video covers the screen now (a level stands still
    // under it).
    [[nodiscard]] bool AdvertCoversScreen() const;

    // --- banner events ---
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const platform::ads::AdError& error);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    // --- interstitial events ---
    void HandleOnAdFailedToLoadInt(const platform::ads::AdError& error);
    void HandleOnAdOpenedInt();
    void HandleOnAdClosedInt();
    // --- rewarded video events ---
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const platform::ads::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const platform::ads::AdError& error);
    void HandleUserEarnedReward(const platform::ads::Reward& reward);
    void HandleRewardedAdClosed();

    // Out of line: the SDK objects are complete types only there.
    AdsManager();
    ~AdsManager() override;

protected:
    // Fills the ad account's values left empty on the scene object from the settings.
    void OnInstanceCreate() override;
    // The consent gate.
    void OnStart() override;

private:
    friend void RegisterAdsTypes(platform::ComponentRegistry& registry);

    void SetUpAdvertisment();
    void RequestBanner();
    void RequestInterstitial();
    [[nodiscard]] bool HasConsent() const;
    void ShowConsentPanel(bool shown);
    [[nodiscard]] platform::ads::AdClient& Client() const;

    // The ad account's values, designer-set; a value left empty is taken from the settings
    // (ads.appKey, ads.bannerUnit, ads.interstitialUnit, ads.rewardedUnit). Never logged.
    std::string AdmobAppKey;  // passed nowhere
    std::string AdmobBanner_Key;
    std::string AdmobInterstitial_Key;
    std::string AdmobRewarded_Key;

    std::unique_ptr<platform::ads::BannerView> bannerView;  // made by the first ShowBanner after consent
    std::unique_ptr<platform::ads::InterstitialAd> interstitial;  // replaced at every request
    std::unique_ptr<platform::ads::RewardedAd> rewardedAd;        // replaced at every request
    // A rewarded video opened and has not granted its reward yet: a network that delivers the
    // reward twice, or again after the close, grants it once all the same.
    bool rewardOwed_ = false;
    std::unique_ptr<platform::ads::RewardedAd> closedRewardedAd_;  // the video before rewardedAd
};
