#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/adsdk/AdCounts.h"
#include "platform/adsdk/AdEventQueue.h"
#include "platform/adsdk/AdKind.h"
#include "platform/adsdk/AdNetworkOptions.h"
#include "platform/adsdk/AdNotice.h"
#include "platform/adsdk/AdPosition.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/AdSdkState.h"
#include "platform/adsdk/AdSize.h"
#include "platform/adsdk/AdStatus.h"
#include "platform/adsdk/Reward.h"

namespace platform::ads {

// The ad network behind AdClient, simulated: loads answer after a delay, with an advert or
// "no fill" as the kind's fill switch says when the answer is due; a shown full-screen
// advert covers the screen until it runs out or the player closes it. The client owns it;
// the switches, the player's actions and the queries below are for the automation console,
// the window and tests, and are safe from any thread.
//
// Every answer goes to the main loop through the poster, never to an advert directly, and
// is dropped there if its advert has been destroyed meanwhile. The poster is called with the
// network's lock held, which keeps each advert's events in order across threads: it must
// only queue the callable (taking at most a lock of its own) and return.
class SimulatedAdNetwork {
public:
    using Poster = std::function<void(std::function<void()>)>;

    // A timer due within this of now fires now, so that frame steps of 1/60 s adding up to a
    // deadline reach it on the frame they should.
    static constexpr double kTimeEpsilonSeconds = 1e-9;
    // Longest delay or overlay accepted; keeps time arithmetic finite. Longer ones are cut.
    static constexpr double kMaxSeconds = 24.0 * 60.0 * 60.0;
    // Error messages of the rewarded video's failed-to-show event.
    static constexpr const char* kNotReadyMessage = "The ad is not ready";
    static constexpr const char* kBusyMessage = "Another ad is showing";
    static constexpr const char* kShowFailedMessage = "The ad failed to show";

    // A null poster queues events inside the network (see AdClient::DeliverPendingEvents).
    SimulatedAdNetwork(Poster poster, AdNetworkOptions options);
    ~SimulatedAdNetwork();  // stops the network's thread
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // --- Switches -------------------------------------------------------------------
    // Times below 0 or NaN count as 0; they apply to loads and overlays started afterwards.
    void SetFill(AdKind kind, bool fill);
    [[nodiscard]] bool Fill(AdKind kind) const;
    void SetLoadSeconds(double seconds);
    void SetOverlaySeconds(AdKind kind, double seconds);  // a banner's: its landing page
    void SetReward(const Reward& reward);
    // The next Show of a ready advert of the kind shows nothing and uses the advert up (a
    // rewarded video reports failed-to-show). One shot.
    void FailNextShow(AdKind kind);
    // The next rewarded video watched to its end delivers its reward twice, or after its close,
    // as a faulty network may: the game must grant it once all the same. One shot each.
    void DeliverNextRewardTwice();
    void DeliverNextRewardLate();

    // --- The player at the screen ----------------------------------------------------
    // Each returns false, doing nothing, when there is nothing to act on.
    bool ClickBanner();    // taps the visible banner: its landing page opens as an overlay
    bool CloseOverlay();   // closes the overlay early: a rewarded video earns nothing
    bool FinishOverlay();  // runs the overlay to its end at once: a rewarded video earns

    // --- Time -----------------------------------------------------------------------
    // Advances the timers by real time (the game's time scale does not reach here); due
    // answers are posted at once. Ignored in threaded mode. Negative or NaN steps count as 0.
    void Update(double realDeltaSeconds);
    [[nodiscard]] bool IsThreaded() const { return options_.threaded; }
    // Ends the network's thread; nothing is posted afterwards. Idempotent.
    void Stop();

    // --- Queries --------------------------------------------------------------------
    [[nodiscard]] AdSdkState State() const;
    // The kind of the advert covering the screen, if one does; cheap enough for every frame.
    [[nodiscard]] std::optional<AdKind> OverlayKind() const;

private:
    friend class AdClient;
    friend class AdHandle;

    struct Record {
        AdKind kind = AdKind::Banner;
        std::string adUnitId;
        AdSize size;
        AdPosition position = AdPosition::Top;
        std::weak_ptr<const AdReceiver> receiver;
        AdStatus loadState = AdStatus::Idle;  // Idle, Loading, Loaded, Failed or Used
        bool showing = false;                 // its overlay opened, closed not yet delivered
        bool bannerShown = true;              // a banner is on screen once loaded, until hidden
        std::uint64_t loadSerial = 0;
        std::uint64_t showSerial = 0;
        std::optional<double> loadDue;
    };
    struct Overlay {
        std::uint64_t adId = 0;
        AdKind kind = AdKind::Interstitial;
        std::uint64_t serial = 0;
        double due = 0.0;
    };
    struct KindData {
        bool fill = true;
        bool failNextShow = false;
        double overlaySeconds = 0.0;
        std::uint64_t newestAdId = 0;  // 0: no live advert of the kind
        AdRequest lastRequest;
        AdCounts counts;
    };

    // --- For AdClient and AdHandle (main loop) -----------------------------------------
    void BeginInitialization(std::weak_ptr<const AdReceiver> clientReceiver);
    void MarkInitialised();
    [[nodiscard]] bool IsInitialised() const;
    std::size_t DeliverQueuedEvents() { return queue_.DeliverPending(); }
    [[nodiscard]] std::uint64_t Register(AdKind kind, std::string adUnitId, AdSize size,
                                         AdPosition position,
                                         std::weak_ptr<const AdReceiver> receiver);
    void Unregister(std::uint64_t adId);  // cancels its load and takes its overlay down
    void Load(std::uint64_t adId, const AdRequest& request);
    void Show(std::uint64_t adId);
    void Hide(std::uint64_t adId);
    [[nodiscard]] AdStatus StatusOf(std::uint64_t adId) const;
    [[nodiscard]] bool IsVisible(std::uint64_t adId) const;
    // Records a delivered notice; false when it is stale (its load or show was superseded)
    // or its advert is gone, and then no event may be raised for it.
    [[nodiscard]] bool Accept(std::uint64_t adId, const AdNotice& notice);

    // --- Under the lock -------------------------------------------------------------
    [[nodiscard]] double NowLocked() const;
    [[nodiscard]] std::optional<double> NextDueLocked() const;
    void FireDueLocked();
    void FinishLoadLocked(Record& record);
    void EndOverlayLocked(bool watchedToEnd);
    void PostLocked(const std::weak_ptr<const AdReceiver>& receiver, AdNotice notice);
    [[nodiscard]] KindData& KindOf(AdKind kind) { return kinds_[static_cast<std::size_t>(kind)]; }
    [[nodiscard]] const KindData& KindOf(AdKind kind) const {
        return kinds_[static_cast<std::size_t>(kind)];
    }
    [[nodiscard]] Record* FindLocked(std::uint64_t adId);
    [[nodiscard]] const Record* FindLocked(std::uint64_t adId) const;
    [[nodiscard]] static AdStatus StatusOfLocked(const Record& record);
    [[nodiscard]] static double CleanSeconds(double seconds);

    void RunThread();

    const AdNetworkOptions options_;
    AdEventQueue queue_;
    const Poster poster_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a timer changed, or Stop
    bool stopping_ = false;
    double manualNow_ = 0.0;
    double loadSeconds_ = 0.0;
    Reward reward_;
    std::array<KindData, kAllAdKinds.size()> kinds_;
    std::map<std::uint64_t, Record> records_;
    std::optional<Overlay> overlay_;
    bool rewardTwice_ = false;
    bool rewardLate_ = false;
    bool initialised_ = false;
    std::optional<double> initDue_;
    std::uint64_t initSerial_ = 0;
    std::weak_ptr<const AdReceiver> initReceiver_;
    std::uint64_t nextSerial_ = 1;  // ad ids and timer serials; also orders timers due together

    std::thread thread_;  // threaded mode; started by the constructor, joined by Stop
};

}  // namespace platform::ads
