/*
 * Plays an ad service with timers: start-up, loads and the advert on screen each have a due time,
 * and when it comes a notice goes through the poster to a receiver. Time is the sum of Update's
 * steps or, in threaded mode, the steady clock watched by a thread. Calls such as Load and Show
 * change a record at once, but a load's answer and a show's end reach it only when the main loop
 * passes the notice to Accept. One mutex guards this state, and one counter numbers adverts, loads
 * and shows, which lets Accept spot stale notices.
 */
#include "platform/adsdk/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::ads {

// Without a poster, events wait in the network's own queue_.
SimulatedAdNetwork::SimulatedAdNetwork(Poster poster, AdNetworkOptions options)
    : options_(std::move(options)),
      poster_(poster ? std::move(poster)
                     : Poster([this](std::function<void()> event) { queue_.Post(std::move(event)); })),
      loadSeconds_(CleanSeconds(options_.loadSeconds)),
      reward_(options_.reward) {
    KindOf(AdKind::Banner).overlaySeconds = CleanSeconds(options_.bannerLandingSeconds);
    KindOf(AdKind::Interstitial).overlaySeconds = CleanSeconds(options_.interstitialSeconds);
    KindOf(AdKind::Rewarded).overlaySeconds = CleanSeconds(options_.rewardedSeconds);
    // Started last, since the thread reads the settings made above.
    if (options_.threaded) thread_ = std::thread([this] { RunThread(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() { Stop(); }

// Ends timers and posting for good, as stopping_ is never cleared. A second call, such as the
// destructor's after AdClient's, finds no thread left to join.
void SimulatedAdNetwork::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined without holding the mutex: the thread must take it back to leave its wait and see
    // stopping_.
    if (thread_.joinable()) thread_.join();
}

// --- Switches ---------------------------------------------------------------------------

void SimulatedAdNetwork::SetFill(AdKind kind, bool fill) {
    const std::lock_guard lock(mutex_);
    // Read when a load's timer runs out, so a switch made during a load decides that load too.
    KindOf(kind).fill = fill;
}

bool SimulatedAdNetwork::Fill(AdKind kind) const {
    const std::lock_guard lock(mutex_);
    return KindOf(kind).fill;
}

void SimulatedAdNetwork::SetLoadSeconds(double seconds) {
    const std::lock_guard lock(mutex_);
    // Applies to loads started from now on; one in flight keeps its due time.
    loadSeconds_ = CleanSeconds(seconds);
}

void SimulatedAdNetwork::SetOverlaySeconds(AdKind kind, double seconds) {
    const std::lock_guard lock(mutex_);
    KindOf(kind).overlaySeconds = CleanSeconds(seconds);
}

void SimulatedAdNetwork::SetReward(const Reward& reward) {
    const std::lock_guard lock(mutex_);
    // Read when a video ends, so a change made while it plays alters what it pays.
    reward_ = reward;
}

void SimulatedAdNetwork::FailNextShow(AdKind kind) {
    const std::lock_guard lock(mutex_);
    // Stays set until a Show finds its advert ready and the screen free; a Show refused earlier
    // does not use it up.
    KindOf(kind).failNextShow = true;
}

// --- The player at the screen --------------------------------------------------------------

bool SimulatedAdNetwork::ClickBanner() {
    {
        const std::lock_guard lock(mutex_);
        if (overlay_) return false;
        const std::uint64_t bannerId = KindOf(AdKind::Banner).newestAdId;
        Record* banner = FindLocked(bannerId);
        // Only the newest banner can be tapped, and only while it is loaded and not hidden.
        if (banner == nullptr || !banner->bannerShown || banner->loadState != AdStatus::Loaded) {
            return false;
        }
        // loadState stays Loaded: unlike a full-screen advert, a banner is not used up by opening.
        banner->showing = true;
        banner->showSerial = nextSerial_++;
        overlay_ = Overlay{bannerId, AdKind::Banner, banner->showSerial,
                           NowLocked() + KindOf(AdKind::Banner).overlaySeconds};
        PostLocked(banner->receiver, {AdNotice::Type::Opened, banner->showSerial, {}, {}});
    }
    // The thread may be waiting for a later timer, or for none, and has to work out its wait
    // again.
    wake_.notify_all();
    return true;
}

bool SimulatedAdNetwork::CloseOverlay() {
    {
        const std::lock_guard lock(mutex_);
        if (!overlay_) return false;
        // Closing early earns nothing, even for a rewarded video.
        EndOverlayLocked(false);
    }
    wake_.notify_all();
    return true;
}

void SimulatedAdNetwork::DeliverNextRewardTwice() {
    const std::lock_guard lock(mutex_);
    // Waits for the next video watched to its end; it may be set together with rewardLate_.
    rewardTwice_ = true;
}

void SimulatedAdNetwork::DeliverNextRewardLate() {
    const std::lock_guard lock(mutex_);
    rewardLate_ = true;
}

bool SimulatedAdNetwork::FinishOverlay() {
    {
        const std::lock_guard lock(mutex_);
        if (!overlay_) return false;
        // The same ending as the overlay's own timer running out, so a rewarded video pays.
        EndOverlayLocked(true);
    }
    wake_.notify_all();
    return true;
}

// --- Time -------------------------------------------------------------------------------

void SimulatedAdNetwork::Update(double realDeltaSeconds) {
    if (options_.threaded) return;
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    // A negative or NaN step adds 0, so the clock never runs backwards.
    manualNow_ += CleanSeconds(realDeltaSeconds);
    FireDueLocked();
}

// The mutex is held except during the wait itself, so no new timer or stop can slip in between
// computing the due time and going to sleep. Waking early or for nothing does no harm: each round
// fires only what is due and computes the wait afresh.
void SimulatedAdNetwork::RunThread() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        FireDueLocked();
        if (const std::optional<double> due = NextDueLocked()) {
            const auto wakeAt =
                start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(*due));
            wake_.wait_until(lock, wakeAt);
        } else {
            wake_.wait(lock);
        }
    }
}

double SimulatedAdNetwork::NowLocked() const {
    if (!options_.threaded) return manualNow_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Empty when no timer is set; the thread then sleeps until it is notified.
std::optional<double> SimulatedAdNetwork::NextDueLocked() const {
    std::optional<double> next = initDue_;
    const auto consider = [&next](double due) {
        if (!next || due < *next) next = due;
    };
    if (overlay_) consider(overlay_->due);
    for (const auto& [id, record] : records_) {
        if (record.loadDue) consider(*record.loadDue);
    }
    return next;
}

// Fires due timers one at a time, earliest first (ties in the order they were set), until
// none is due: an answer never overtakes one that was due before it.
void SimulatedAdNetwork::FireDueLocked() {
    for (;;) {
        if (stopping_) return;
        // The small allowance absorbs rounding: ten updates of 0.1 add up to slightly less than
        // 1.0, which should not hold a timer back for another frame.
        const double now = NowLocked() + kTimeEpsilonSeconds;
        enum class Timer { None, Init, Load, Overlay };
        Timer timer = Timer::None;
        double bestDue = 0.0;
        std::uint64_t bestSerial = 0;
        Record* bestRecord = nullptr;
        // Keeps the earliest due timer seen so far. With start-up due at 0.1 and a load due at
        // 0.5, a single Update(1.0) picks start-up in the first round and the load in the second.
        // On equal due times the lower serial, set earlier, wins.
        const auto consider = [&](Timer kind, double due, std::uint64_t serial, Record* record) {
            if (due > now) return;
            if (timer == Timer::None || due < bestDue || (due == bestDue && serial < bestSerial)) {
                timer = kind;
                bestDue = due;
                bestSerial = serial;
                bestRecord = record;
            }
        };
        if (initDue_) consider(Timer::Init, *initDue_, initSerial_, nullptr);
        if (overlay_) consider(Timer::Overlay, overlay_->due, overlay_->serial, nullptr);
        for (auto& [id, record] : records_) {
            if (record.loadDue) consider(Timer::Load, *record.loadDue, record.loadSerial, &record);
        }
        // Every timer fired here is also cleared and none is started, so the outer loop ends.
        switch (timer) {
            case Timer::None: return;
            case Timer::Init:
                initDue_.reset();
                PostLocked(initReceiver_, {AdNotice::Type::Initialized, initSerial_, {}, {}});
                break;
            case Timer::Load: FinishLoadLocked(*bestRecord); break;
            case Timer::Overlay: EndOverlayLocked(true); break;
        }
    }
}

// Posts the answer but leaves the record at Loading. Accept moves it to Loaded or Failed on
// delivery, so the status does not change before the main loop receives the answer.
void SimulatedAdNetwork::FinishLoadLocked(Record& record) {
    record.loadDue.reset();
    if (KindOf(record.kind).fill) {
        PostLocked(record.receiver, {AdNotice::Type::Loaded, record.loadSerial, {}, {}});
    } else {
        PostLocked(record.receiver, {AdNotice::Type::FailedToLoad, record.loadSerial,
                                     AdError{options_.noFillMessage}, {}});
    }
}

// Needs an overlay on screen. The screen is freed first, then the notices are posted with the
// show's serial. A video watched to its end normally posts EarnedReward, then Closed; with
// rewardLate_ and rewardTwice_ both set it posts Closed, EarnedReward, EarnedReward, and watched
// still grows by 1.
void SimulatedAdNetwork::EndOverlayLocked(bool watchedToEnd) {
    const Overlay overlay = *overlay_;
    overlay_.reset();
    const Record* record = FindLocked(overlay.adId);
    if (record == nullptr) return;
    const bool earned = watchedToEnd && overlay.kind == AdKind::Rewarded;
    if (earned) ++KindOf(AdKind::Rewarded).counts.watched;
    // The && leaves the flag set when the video was closed early, so it waits for one that earns.
    const bool late = earned && std::exchange(rewardLate_, false);
    const int deliveries = earned ? (std::exchange(rewardTwice_, false) ? 2 : 1) : 0;
    if (!late) {
        for (int i = 0; i < deliveries; ++i) PostLocked(record->receiver, {AdNotice::Type::EarnedReward, overlay.serial, {}, reward_});
    }
    PostLocked(record->receiver, {AdNotice::Type::Closed, overlay.serial, {}, {}});
    if (late) {
        for (int i = 0; i < deliveries; ++i) PostLocked(record->receiver, {AdNotice::Type::EarnedReward, overlay.serial, {}, reward_});
    }
}

// Runs the poster with the mutex held, so a poster must queue the event and not run it on the
// spot: the receiver calls Accept, which takes the same mutex.
void SimulatedAdNetwork::PostLocked(const std::weak_ptr<const AdReceiver>& receiver,
                                    AdNotice notice) {
    if (stopping_) return;
    poster_([receiver, notice = std::move(notice)] {
        // A receiver already destroyed is skipped. Locking it also keeps the function alive while
        // it runs, even if a handler destroys the advert.
        if (const std::shared_ptr<const AdReceiver> target = receiver.lock()) (*target)(notice);
    });
}

// --- For AdClient and AdHandle ---------------------------------------------------------------

void SimulatedAdNetwork::BeginInitialization(std::weak_ptr<const AdReceiver> clientReceiver) {
    {
        const std::lock_guard lock(mutex_);
        initReceiver_ = std::move(clientReceiver);
        // True only once the notice has been delivered. A call between posting and delivery
        // therefore starts another timer; AdClient has handed out its callbacks by the time that
        // second notice arrives, so none runs twice.
        if (initialised_) {
            PostLocked(initReceiver_, {AdNotice::Type::Initialized, nextSerial_++, {}, {}});
            return;
        }
        if (initDue_) return;  // the running initialisation answers every caller
        initSerial_ = nextSerial_++;
        initDue_ = NowLocked() + CleanSeconds(options_.initializationSeconds);
    }
    wake_.notify_all();
}

void SimulatedAdNetwork::MarkInitialised() {
    const std::lock_guard lock(mutex_);
    initialised_ = true;
}

bool SimulatedAdNetwork::IsInitialised() const {
    const std::lock_guard lock(mutex_);
    return initialised_;
}

// Keeps only a weak link to the receiver, so the advert object alone decides how long it can be
// reached. The returned id is needed for every later call.
std::uint64_t SimulatedAdNetwork::Register(AdKind kind, std::string adUnitId, AdSize size,
                                           AdPosition position,
                                           std::weak_ptr<const AdReceiver> receiver) {
    const std::lock_guard lock(mutex_);
    const std::uint64_t id = nextSerial_++;
    Record record;
    record.kind = kind;
    record.adUnitId = std::move(adUnitId);
    record.size = size;
    record.position = position;
    record.receiver = std::move(receiver);
    records_.emplace(id, std::move(record));
    KindOf(kind).newestAdId = id;
    return id;
}

void SimulatedAdNetwork::Unregister(std::uint64_t adId) {
    {
        const std::lock_guard lock(mutex_);
        const auto found = records_.find(adId);
        if (found == records_.end()) return;
        KindData& kind = KindOf(found->second.kind);
        // When a replacement was registered before the old advert was destroyed, the newer id must
        // stay.
        if (kind.newestAdId == adId) kind.newestAdId = 0;
        records_.erase(found);
        // The player's screen goes with its advert: no event for it can reach anyone now.
        if (overlay_ && overlay_->adId == adId) overlay_.reset();
    }
    // The timer the thread waits for may have gone with the record.
    wake_.notify_all();
}

void SimulatedAdNetwork::Load(std::uint64_t adId, const AdRequest& request) {
    {
        const std::lock_guard lock(mutex_);
        Record* record = FindLocked(adId);
        if (record == nullptr) return;
        KindData& kind = KindOf(record->kind);
        ++kind.counts.loads;
        kind.lastRequest = request;
        // A new load supersedes one in flight; the older answer, if already posted, is stale.
        record->loadSerial = nextSerial_++;
        // An advert that was ready stops being so until the new answer is delivered.
        record->loadState = AdStatus::Loading;
        record->loadDue = NowLocked() + loadSeconds_;
    }
    wake_.notify_all();
}

void SimulatedAdNetwork::Show(std::uint64_t adId) {
    {
        const std::lock_guard lock(mutex_);
        Record* record = FindLocked(adId);
        if (record == nullptr) return;
        KindData& kind = KindOf(record->kind);
        ++kind.counts.showCalls;
        if (record->kind == AdKind::Banner) {
            // Works in any load state: a banner hidden and shown again while loading appears once
            // it has loaded.
            record->bannerShown = true;
            return;
        }
        const bool rewarded = record->kind == AdKind::Rewarded;
        // Only a rewarded advert is told of a failed show; an interstitial stays silent.
        const auto fail = [&](const char* message) {
            ++kind.counts.failedShows;
            if (rewarded) {
                PostLocked(record->receiver,
                           {AdNotice::Type::FailedToShow, record->showSerial, AdError{message}, {}});
            }
        };
        if (record->loadState != AdStatus::Loaded) {
            fail(kNotReadyMessage);
            return;
        }
        if (overlay_) {
            fail(kBusyMessage);  // the advert stays ready for a later show
            return;
        }
        // Set before the forced failure is tested, so a show that fails there uses up the advert
        // too. A caller sees it as no longer loaded as soon as Show returns, before Opened is
        // delivered.
        record->loadState = AdStatus::Used;
        if (kind.failNextShow) {
            kind.failNextShow = false;
            fail(kShowFailedMessage);
            return;
        }
        record->showing = true;
        // A fresh serial makes notices left over from an earlier show stale.
        record->showSerial = nextSerial_++;
        overlay_ = Overlay{adId, record->kind, record->showSerial, NowLocked() + kind.overlaySeconds};
        PostLocked(record->receiver, {AdNotice::Type::Opened, record->showSerial, {}, {}});
    }
    wake_.notify_all();
}

void SimulatedAdNetwork::Hide(std::uint64_t adId) {
    const std::lock_guard lock(mutex_);
    Record* record = FindLocked(adId);
    if (record == nullptr || record->kind != AdKind::Banner) return;
    ++KindOf(AdKind::Banner).counts.hideCalls;
    record->bannerShown = false;
}

AdStatus SimulatedAdNetwork::StatusOf(std::uint64_t adId) const {
    const std::lock_guard lock(mutex_);
    const Record* record = FindLocked(adId);
    return record == nullptr ? AdStatus::None : StatusOfLocked(*record);
}

bool SimulatedAdNetwork::IsVisible(std::uint64_t adId) const {
    const std::lock_guard lock(mutex_);
    const Record* record = FindLocked(adId);
    return record != nullptr && record->kind == AdKind::Banner && record->bannerShown &&
           record->loadState == AdStatus::Loaded;
}

// Runs on delivery, before the advert raises its event, so handlers already see the new status and
// counts. A false result means no event may be raised.
bool SimulatedAdNetwork::Accept(std::uint64_t adId, const AdNotice& notice) {
    const std::lock_guard lock(mutex_);
    Record* record = FindLocked(adId);
    if (record == nullptr) return false;
    AdCounts& counts = KindOf(record->kind).counts;
    using Type = AdNotice::Type;
    switch (notice.type) {
        case Type::Initialized: return false;
        case Type::Loaded:
        case Type::FailedToLoad:
            // If a second load takes serial 8 while the answer to load 7 is waiting for delivery,
            // that answer is refused here and the record stays Loading.
            if (notice.serial != record->loadSerial || record->loadState != AdStatus::Loading) {
                return false;
            }
            record->loadState = notice.type == Type::Loaded ? AdStatus::Loaded : AdStatus::Failed;
            ++(notice.type == Type::Loaded ? counts.filled : counts.failedLoads);
            return true;
        case Type::FailedToShow: return true;  // counted when Show was called
        case Type::Opened:
        case Type::EarnedReward:
        case Type::Closed:
            // Does not depend on showing, and a reload changes only loadSerial, so a reward
            // delivered after Closed is still accepted until the next show takes a new serial.
            if (notice.serial != record->showSerial) return false;
            if (notice.type == Type::Opened) ++counts.opened;
            if (notice.type == Type::EarnedReward) ++counts.rewards;
            if (notice.type == Type::Closed) {
                ++counts.closed;
                // Until this delivery a full-screen advert reads Showing, although the overlay
                // itself is already gone.
                record->showing = false;
            }
            return true;
    }
    return false;
}

// --- Queries ----------------------------------------------------------------------------

std::optional<AdKind> SimulatedAdNetwork::OverlayKind() const {
    const std::lock_guard lock(mutex_);
    if (!overlay_) return std::nullopt;
    return overlay_->kind;
}

// Copies everything under one lock, so the parts of the snapshot fit together.
AdSdkState SimulatedAdNetwork::State() const {
    const std::lock_guard lock(mutex_);
    AdSdkState state;
    state.initialised = initialised_;
    for (AdKind kind : kAllAdKinds) {
        const KindData& data = KindOf(kind);
        AdKindState& out = state.Of(kind);
        out.counts = data.counts;
        out.lastRequest = data.lastRequest;
        // Without such a record the status stays None, but the kind's counts and last request are
        // still reported, as they outlive the advert objects.
        if (const Record* record = FindLocked(data.newestAdId)) {
            out.status = StatusOfLocked(*record);
            out.visible = kind == AdKind::Banner && record->bannerShown &&
                          record->loadState == AdStatus::Loaded;
            out.adUnitId = record->adUnitId;
            out.size = record->size;
            out.position = record->position;
        }
    }
    if (overlay_) {
        AdOverlayState overlay;
        overlay.kind = overlay_->kind;
        // In threaded mode the clock can pass the due time before the thread ends the overlay; the
        // floor keeps that from reading as negative. Due at 15.0 and now at 12.5 gives 2.5.
        overlay.secondsLeft = std::max(0.0, overlay_->due - NowLocked());
        if (overlay_->kind == AdKind::Rewarded) overlay.reward = reward_;
        state.overlay = overlay;
    }
    return state;
}

// --- Helpers ----------------------------------------------------------------------------

SimulatedAdNetwork::Record* SimulatedAdNetwork::FindLocked(std::uint64_t adId) {
    const auto found = records_.find(adId);
    return found == records_.end() ? nullptr : &found->second;
}

const SimulatedAdNetwork::Record* SimulatedAdNetwork::FindLocked(std::uint64_t adId) const {
    const auto found = records_.find(adId);
    return found == records_.end() ? nullptr : &found->second;
}

// Showing hides the load state beneath it, such as Used or a reload under way. A banner reports
// its load state even while its landing page is open.
AdStatus SimulatedAdNetwork::StatusOfLocked(const Record& record) {
    return record.showing && record.kind != AdKind::Banner ? AdStatus::Showing : record.loadState;
}

// Brings a duration into the range 0 to kMaxSeconds; infinity becomes kMaxSeconds, so due times
// stay finite.
double SimulatedAdNetwork::CleanSeconds(double seconds) {
    // Written as a negated test because each comparison with NaN is false; seconds <= 0.0 would
    // let NaN through.
    if (!(seconds > 0.0)) return 0.0;  // negative or NaN
    return std::min(seconds, kMaxSeconds);
}

}  // namespace platform::ads
