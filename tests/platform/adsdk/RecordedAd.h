/*
 * Wraps one advert, of a kind chosen at run time, behind a common set of calls and turns its
 * events into text that a test can compare. The constructor builds the advert inside a variant and
 * hooks handlers to its events; loading, showing and asking for the status are then passed to
 * whichever type is held. The object and the handlers share one log through a shared pointer. Once
 * the advert is destroyed, those calls do nothing and the status reads as None.
 */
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
// "reward:<amount> <type>", "closed". The log outlives the advert.
class RecordedAd {
public:
    RecordedAd(AdClient& client, AdKind kind, std::string adUnitId = "unit-id") : kind_(kind) {
        switch (kind) {
            case AdKind::Banner:
                Attach(ad_.emplace<std::unique_ptr<BannerView>>(std::make_unique<BannerView>(
                    client, std::move(adUnitId), AdSize::Banner(), AdPosition::TopRight)));
                break;
            case AdKind::Interstitial:
                Attach(ad_.emplace<std::unique_ptr<InterstitialAd>>(
                    std::make_unique<InterstitialAd>(client, std::move(adUnitId))));
                break;
            case AdKind::Rewarded:
                Attach(ad_.emplace<std::unique_ptr<RewardedAd>>(
                    std::make_unique<RewardedAd>(client, std::move(adUnitId))));
                break;
        }
    }

    void Load() {
        Visit([](auto& ad) { ad.LoadAd(AdRequest{}); });
    }
    void Show() {
        Visit([](auto& ad) { ad.Show(); });
    }
    [[nodiscard]] AdStatus Status() const {
        AdStatus status = AdStatus::None;
        Visit([&status](const auto& ad) { status = ad.Status(); });
        return status;
    }
    // Assigning the empty alternative deletes the held advert; the kind and the log remain
    // readable.
    void Destroy() { ad_ = std::monostate{}; }

    [[nodiscard]] AdKind Kind() const { return kind_; }
    [[nodiscard]] const std::vector<std::string>& Log() const { return *log_; }
    // The lines written since the last call.
    std::vector<std::string> TakeLog() { return std::exchange(*log_, {}); }

private:
    template <typename Ad>
    void Attach(const std::unique_ptr<Ad>& ad) {
        // Handlers capture a copy of the shared pointer and not `this`, so they never depend on
        // this object's lifetime.
        const auto log = log_;
        ad->OnAdLoaded.Add([log] { log->push_back("loaded"); });
        ad->OnAdFailedToLoad.Add(
            [log](const AdError& error) { log->push_back("failed-to-load:" + error.message); });
        ad->OnAdOpening.Add([log] { log->push_back("opening"); });
        // The block is dropped at compile time for the other kinds, so their classes need not have
        // these two events.
        if constexpr (std::is_same_v<Ad, RewardedAd>) {
            ad->OnAdFailedToShow.Add(
                [log](const AdError& error) { log->push_back("failed-to-show:" + error.message); });
            ad->OnUserEarnedReward.Add([log](const Reward& reward) {
                log->push_back(fmt::format("reward:{} {}", reward.amount, reward.type));
            });
        }
        ad->OnAdClosed.Add([log] { log->push_back("closed"); });
    }

    // One const function serves both the changing calls and Status, because a const unique_ptr
    // still gives access to a mutable advert.
    template <typename F>
    void Visit(F&& f) const {
        std::visit(
            [&f](const auto& held) {
                // The empty state has nothing to dereference, so a call after Destroy falls
                // through here without running f.
                if constexpr (!std::is_same_v<std::decay_t<decltype(held)>, std::monostate>) {
                    f(*held);
                }
            },
            ad_);
    }

    AdKind kind_;
    // TakeLog empties this vector in place instead of replacing the pointer; the handlers hold
    // copies of the pointer and would otherwise go on writing to the old vector.
    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
    std::variant<std::monostate, std::unique_ptr<BannerView>, std::unique_ptr<InterstitialAd>,
                 std::unique_ptr<RewardedAd>>
        ad_;
};

}  // namespace platform::ads::testing
