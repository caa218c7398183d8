#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "platform/adsdk/AdClient.h"
#include "platform/adsdk/AdKind.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/AdStatus.h"
#include "platform/adsdk/BannerView.h"
#include "platform/adsdk/InterstitialAd.h"
#include "platform/adsdk/RewardedAd.h"

namespace platform::ads::testing {

// An advert of any kind whose events are written, as they run, to a log of short lines:
// "loaded", "failed-to-load:No fill", "opening", "failed-to-show:<message>",
// "reward:<amount> <type>", "closed". Every kind hears every event, so a line a kind must
// never raise shows in its log. The log outlives the advert.
class RecordedAd {
public:
    RecordedAd(AdClient& client, AdKind kind, std::string adUnitId = "unit-id") : kind_(kind) {
        switch (kind) {
            case AdKind::Banner:
                view_ = Own(std::make_unique<BannerView>(client, std::move(adUnitId), AdSize::Banner(), AdPosition::TopRight));
                break;
            case AdKind::Interstitial: view_ = Own(std::make_unique<InterstitialAd>(client, std::move(adUnitId))); break;
            case AdKind::Rewarded: view_ = Own(std::make_unique<RewardedAd>(client, std::move(adUnitId))); break;
        }
        const auto log = log_;
        view_->OnAdLoaded.Add([log] { log->push_back("loaded"); });
        view_->OnAdFailedToLoad.Add([log](const AdError& error) { log->push_back("failed-to-load:" + error.message); });
        view_->OnAdOpening.Add([log] { log->push_back("opening"); });
        view_->OnAdFailedToShow.Add([log](const AdError& error) { log->push_back("failed-to-show:" + error.message); });
        view_->OnUserEarnedReward.Add(
            [log](const Reward& reward) { log->push_back(fmt::format("reward:{} {}", reward.amount, reward.type)); });
        view_->OnAdClosed.Add([log] { log->push_back("closed"); });
    }

    void Load() {
        if (view_ != nullptr) view_->LoadAd(AdRequest{});
    }
    void Show() {
        if (view_ != nullptr) view_->Show();
    }
    [[nodiscard]] AdStatus Status() const { return view_ != nullptr ? view_->Status() : AdStatus::None; }
    void Destroy() {
        view_ = nullptr;
        ad_ = std::monostate{};
    }

    [[nodiscard]] AdKind Kind() const { return kind_; }
    [[nodiscard]] const std::vector<std::string>& Log() const { return *log_; }
    // The lines written since the last call.
    std::vector<std::string> TakeLog() { return std::exchange(*log_, {}); }

private:
    template <typename Ad>
    AdView* Own(std::unique_ptr<Ad> ad) {
        AdView* view = ad.get();
        ad_ = std::move(ad);
        return view;
    }

    AdKind kind_;
    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
    std::variant<std::monostate, std::unique_ptr<BannerView>, std::unique_ptr<InterstitialAd>,
                 std::unique_ptr<RewardedAd>>
        ad_;
    AdView* view_ = nullptr;  // the advert held in ad_
};

}  // namespace platform::ads::testing
