/*
 * Binds AdsManager to the component registry, so that scene files can fill its fields and its
 * state and handlers can be reached by name. Simple fields go straight to the registry. The
 * account values and the SDK objects need hand-built FieldInfo records, whose lambdas carry a
 * pointer to member and receive the manager as an untyped pointer. The two kinds are opposites: an
 * account value can be loaded but is not shown, while an SDK object's status can be shown but
 * loading it is refused.
 */
#include "ads/AdsTypes.h"

#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "platform/adsdk/AdStatus.h"
#include "platform/adsdk/BannerView.h"
#include "platform/adsdk/InterstitialAd.h"
#include "platform/adsdk/RewardedAd.h"
#include "platform/content/ComponentRegistry.h"

namespace {

// The untyped pointer must hold the address of the object's platform::Component base. It is
// therefore cast back to Component first and then down to AdsManager: going from void* to
// AdsManager in one step would skip any offset between base and derived object. Nothing is checked
// at run time, so the object must really be an AdsManager.
const AdsManager& Manager(const void* object) {
    return static_cast<const AdsManager&>(*static_cast<const platform::Component*>(object));
}

// Shared by both kinds of field below: neither refers to a scene node, so the answer is null
// whatever object or index is asked for.
platform::SceneNode* NoNode(const void*, std::optional<std::size_t>) { return nullptr; }

// An ad account value: set from the scene file like any text, but shown only as set or not,
// so that the console and the logs never carry it.
platform::FieldInfo SecretField(std::string name, std::string AdsManager::*member) {
    platform::FieldInfo field;
    field.name = std::move(name);
    // The pointer to member is captured by value, so the lambda stays valid after this function
    // returns and one body serves all four account values.
    field.load = [member](void* object, const nlohmann::ordered_json& value, const platform::LoadContext& at) {
        // The same two-step cast as in Manager, without const because loading writes into the
        // object.
        auto& manager = static_cast<AdsManager&>(*static_cast<platform::Component*>(object));
        platform::FieldCodec<std::string>::Load(value, manager.*member, at);
    };
    field.describe = [member](const void* object, const platform::ComponentRegistry&) {
        // Tests only whether the text is empty and never copies it into the result, so "abc" comes
        // out as "(set)".
        return std::string((Manager(object).*member).empty() ? "(empty)" : "(set)");
    };
    field.node = NoNode;
    return field;
}

// An SDK object the manager made: read as its status ("none" before it exists).
template <class Ad>
platform::FieldInfo AdvertField(std::string name, std::unique_ptr<Ad> AdsManager::*member) {
    platform::FieldInfo field;
    field.name = std::move(name);
    // Captures no member because it stores nothing: any value given for such a field ends in
    // at.Fail, and the pointer in the manager stays as it was.
    field.load = [](void*, const nlohmann::ordered_json&, const platform::LoadContext& at) {
        at.Fail("the adverts are made by the game once the player has consented; a scene file cannot set them");
    };
    field.describe = [member](const void* object, const platform::ComponentRegistry&) {
        // Bound by reference, since a unique_ptr cannot be copied and the manager keeps ownership
        // of the advert.
        const std::unique_ptr<Ad>& ad = Manager(object).*member;
        return std::string(platform::ads::AdStatusName(ad ? ad->Status() : platform::ads::AdStatus::None));
    };
    field.node = NoNode;
    return field;
}

}  // namespace

void RegisterAdsTypes(platform::ComponentRegistry& registry) {
    using RewardType = AdsManager::RewardType;
    // Before AdsManager: its field and ShowRewardedVideo take this enumeration.
    registry.Enum<RewardType>("RewardType", {{"NoReward", RewardType::NoReward},
                                             {"HealthPack", RewardType::HealthPack},
                                             {"Free", RewardType::Free},
                                             {"Cash", RewardType::Cash},
                                             {"Medal", RewardType::Medal},
                                             {"Gun", RewardType::Gun},
                                             {"Level", RewardType::Level}});

    // The quoted names are the ones the registry knows. A C++ member can be renamed freely as long
    // as its string stays, but changing a string breaks whatever refers to the old one.
    registry.Component<AdsManager>("AdsManager")
        .Instance(&AdsManager::instance)
        .Field("rewardAmount", &AdsManager::rewardAmount)
        .Field("currentRewardType", &AdsManager::currentRewardType)
        .Field("GDPR", &AdsManager::GDPR)
        .CustomField(SecretField("AdmobAppKey", &AdsManager::AdmobAppKey))
        .CustomField(SecretField("AdmobBanner_Key", &AdsManager::AdmobBanner_Key))
        .CustomField(SecretField("AdmobInterstitial_Key", &AdsManager::AdmobInterstitial_Key))
        .CustomField(SecretField("AdmobRewarded_Key", &AdsManager::AdmobRewarded_Key))
        .CustomField(AdvertField("bannerView", &AdsManager::bannerView))
        .CustomField(AdvertField("interstitial", &AdsManager::interstitial))
        .CustomField(AdvertField("rewardedAd", &AdsManager::rewardedAd))
        .Field("isRewardAvailable", &AdsManager::isRewardAvailable)
        .Field("isBannerShow", &AdsManager::isBannerShow)
        .Method("AcceptPolicy", &AdsManager::AcceptPolicy)
        .Method("PrivacyPolicy", &AdsManager::PrivacyPolicy)
        .Method("RequestRewarded", &AdsManager::RequestRewarded)
        .Method("ShowBanner", &AdsManager::ShowBanner)
        .Method("HideBanner", &AdsManager::HideBanner)
        .Method("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Method("ShowRewardedVideo", &AdsManager::ShowRewardedVideo)
        .Method("AllRewardedAds_Success", &AdsManager::AllRewardedAds_Success)
        .Method("HandleOnAdLoaded", &AdsManager::HandleOnAdLoaded)
        .Method("HandleOnAdOpened", &AdsManager::HandleOnAdOpened)
        .Method("HandleOnAdClosed", &AdsManager::HandleOnAdClosed)
        .Method("HandleOnAdOpenedInt", &AdsManager::HandleOnAdOpenedInt)
        .Method("HandleOnAdClosedInt", &AdsManager::HandleOnAdClosedInt)
        .Method("HandleRewardedAdLoaded", &AdsManager::HandleRewardedAdLoaded)
        .Method("HandleRewardedAdOpening", &AdsManager::HandleRewardedAdOpening)
        .Method("HandleRewardedAdClosed", &AdsManager::HandleRewardedAdClosed);
}
