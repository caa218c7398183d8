#pragma once

#include <string>

#include "platform/adsdk/AdPosition.h"
#include "platform/adsdk/AdSize.h"
#include "platform/adsdk/AdView.h"

namespace platform::ads {

class AdClient;

// A banner strip at a fixed place on the screen. It is on screen whenever it has loaded and
// has not been hidden: a new view shows itself once its first load succeeds, Hide takes it
// off, Show puts it back. Opening and closed frame the landing page a tap on it opens.
class BannerView : public AdView {
public:
    BannerView(AdClient& client, std::string adUnitId, AdSize size, AdPosition position);

    void Hide();
    [[nodiscard]] bool IsVisible() const { return Handle().IsVisible(); }

    [[nodiscard]] AdSize Size() const { return size_; }
    [[nodiscard]] AdPosition Position() const { return position_; }

private:
    AdSize size_;
    AdPosition position_;
};

}  // namespace platform::ads
