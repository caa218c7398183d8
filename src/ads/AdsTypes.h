#pragma once

namespace platform {
class ComponentRegistry;
}

// Registers the enumeration "RewardType" and the persistent singleton "AdsManager" for scene
// files: its designer fields (the ad account's values are read but never shown), the state it
// keeps, its button handlers and the SDK event handlers that take no argument.
void RegisterAdsTypes(platform::ComponentRegistry& registry);
