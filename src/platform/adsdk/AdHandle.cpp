/*
 * Ties an advert object to its network record through a weak pointer and an id. Each call locks
 * the pointer for its own length, so the network cannot vanish halfway through.
 */
#include "platform/adsdk/AdHandle.h"

#include <utility>

#include "platform/adsdk/AdClient.h"
#include "platform/adsdk/SimulatedAdNetwork.h"

namespace platform::ads {

// Register runs last because it needs receiver_ and adUnitId_; the adUnitId parameter is already
// moved from by then.
AdHandle::AdHandle(AdClient& client, AdKind kind, std::string adUnitId, AdSize size,
                   AdPosition position, AdReceiver receive)
    : network_(client.network_),
      receiver_(std::make_shared<const AdReceiver>(std::move(receive))),
      adUnitId_(std::move(adUnitId)),
      id_(client.network_->Register(kind, adUnitId_, size, position, receiver_)) {}

AdHandle::~AdHandle() {
    receiver_.reset();
    if (const auto network = network_.lock()) network->Unregister(id_);
}

void AdHandle::Load(const AdRequest& request) {
    if (const auto network = network_.lock()) network->Load(id_, request);
}

void AdHandle::Show() {
    if (const auto network = network_.lock()) network->Show(id_);
}

void AdHandle::Hide() {
    if (const auto network = network_.lock()) network->Hide(id_);
}

AdStatus AdHandle::Status() const {
    const auto network = network_.lock();
    return network ? network->StatusOf(id_) : AdStatus::None;
}

bool AdHandle::IsVisible() const {
    const auto network = network_.lock();
    return network && network->IsVisible(id_);
}

// An advert must ask this before raising an event, since the network updates the advert's status
// and counts here.
bool AdHandle::Accept(const AdNotice& notice) {
    const auto network = network_.lock();
    return network && network->Accept(id_, notice);
}

}  // namespace platform::ads
