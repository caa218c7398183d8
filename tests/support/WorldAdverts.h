#pragma once

#include <functional>
#include <memory>

#include "platform/adsdk/AdClient.h"
#include "platform/adsdk/AdNetworkOptions.h"
#include "support/GameWorld.h"

namespace testsupport {

// Short network times: the first adverts load, and a load answers, within a few frames.
platform::ads::AdNetworkOptions QuickAdNetwork();

// An ads SDK wired into the world as the application wires it: it hands its events to the
// engine's main-loop queue (calling `posted` after each, on whichever thread answered), is
// advanced by real time after every frame, and is the engine's AdClient service. Keep it in a
// member declared after the world: the adverts go quiet before the engine goes.
[[nodiscard]] std::unique_ptr<platform::ads::AdClient> ConnectAdClient(
    GameWorld& world, platform::ads::AdNetworkOptions options = QuickAdNetwork(), std::function<void()> posted = {});

}  // namespace testsupport
