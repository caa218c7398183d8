#include "platform/adsdk/AdClient.h"

#include <utility>

namespace platform::ads {

namespace {
// Handed to every initialisation callback.
constexpr const char* kReadyDescription = "simulated ad network ready";
}  // namespace

AdClient::AdClient(Poster poster, AdNetworkOptions options)
    : network_(std::make_shared<SimulatedAdNetwork>(std::move(poster), std::move(options))),
      initReceiver_(std::make_shared<const AdReceiver>([this](const AdNotice&) {
          ReceiveInitialized();
      })) {}

AdClient::~AdClient() {
    initReceiver_.reset();
    network_->Stop();
}

void AdClient::Initialize(std::function<void(InitializationStatus)> onComplete) {
    if (onComplete) pendingInitCallbacks_.push_back(std::move(onComplete));
    network_->BeginInitialization(initReceiver_);
}

bool AdClient::IsInitialized() const { return network_->IsInitialised(); }

void AdClient::Update(double realDeltaSeconds) { network_->Update(realDeltaSeconds); }

std::size_t AdClient::DeliverPendingEvents() {
    // A handler may destroy this client; the queue being drained must outlive the loop.
    const std::shared_ptr<SimulatedAdNetwork> network = network_;
    return network->DeliverQueuedEvents();
}

// Touches no member after the callbacks start: one of them may destroy the client.
void AdClient::ReceiveInitialized() {
    network_->MarkInitialised();
    const std::vector<std::function<void(InitializationStatus)>> callbacks =
        std::exchange(pendingInitCallbacks_, {});
    for (const auto& callback : callbacks) callback(InitializationStatus{true, kReadyDescription});
}

bool AdClient::FullScreenAdvertShowing() const {
    const std::optional<AdKind> kind = network_->OverlayKind();
    return kind == AdKind::Interstitial || kind == AdKind::Rewarded;
}

}  // namespace platform::ads
