#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/adsdk/AdKind.h"
#include "platform/adsdk/AdNotice.h"
#include "platform/adsdk/AdPosition.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/AdSize.h"
#include "platform/adsdk/AdStatus.h"

namespace platform::ads {

class AdClient;
class SimulatedAdNetwork;

// An advert object's link to the network: registers it, forwards its calls, and vouches for
// the notices delivered to it. Destroying the handle first stops delivery to the receiver,
// then cancels the advert's network work. Once the client is gone every call does nothing.
class AdHandle {
public:
    AdHandle(AdClient& client, AdKind kind, std::string adUnitId, AdSize size,
             AdPosition position, AdReceiver receive);
    ~AdHandle();
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;

    void Load(const AdRequest& request);
    void Show();
    void Hide();
    [[nodiscard]] AdStatus Status() const;
    [[nodiscard]] bool IsVisible() const;
    // At delivery: records the notice; false when no event may be raised for it (stale,
    // or the client is gone).
    [[nodiscard]] bool Accept(const AdNotice& notice);

    [[nodiscard]] const std::string& AdUnitId() const { return adUnitId_; }

private:
    std::weak_ptr<SimulatedAdNetwork> network_;
    std::shared_ptr<const AdReceiver> receiver_;
    std::string adUnitId_;
    std::uint64_t id_ = 0;
};

}  // namespace platform::ads
