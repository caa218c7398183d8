#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "combat/player/FpsPlayer.h"
#include "frontend/UpdateUI.h"
#include "platform/adsdk/AdClient.h"
#include "platform/content/Settings.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiText.h"
#include "profile/GameEconomy.h"
#include "profile/StaticKey.h"
#include "support/GameWorld.h"
#include "support/WorldAdverts.h"

namespace adstest {

// Ad account values the settings give; the scene leaves them empty unless a test sets them.
inline constexpr const char* kBannerUnit = "test-banner-unit";
inline constexpr const char* kInterstitialUnit = "test-interstitial-unit";
inline constexpr const char* kRewardedUnit = "test-rewarded-unit";
inline constexpr const char* kPrivacyPage = "https://privacy.example.com/policy";

inline platform::Settings AdSettings() {
    platform::Settings settings;
    settings.Set("ads.appKey", "test-app-key");
    settings.Set("ads.bannerUnit", kBannerUnit);
    settings.Set("ads.interstitialUnit", kInterstitialUnit);
    settings.Set("ads.rewardedUnit", kRewardedUnit);
    settings.Set("pages.privacy", kPrivacyPage);
    return settings;
}

// A running game as the app wires it for adverts: the SDK hands its events to the engine's
// main-thread queue, is advanced by real time after every frame, and the settings are a
// service. Scenes: "Splash" (the economy, the manager and its consent panel), "Menu" (the
// header's UpdateUI) and "Level" (the kit's player at 50 hit points).
class AdsWorld {
public:
    explicit AdsWorld(platform::ads::AdNetworkOptions options = testsupport::QuickAdNetwork())
        : client_(testsupport::ConnectAdClient(world, std::move(options), [this] { ++postedEvents; })) {
        world.Engine().GetServices().Provide<platform::Settings>(&settings);
        world.AddScene("Splash", [this](platform::Engine& engine, platform::Scene& scene) {
            scene.AddRoot(engine, "GameEconomy").AddComponent<GameEconomy>();
            platform::SceneNode& holder = scene.AddRoot(engine, "AdsManager");
            AdsManager& manager = holder.AddComponent<AdsManager>();
            manager.GDPR = &holder.AddChild("GDPR");
            if (configure) configure(manager);
        });
        world.AddScene("Menu", [](platform::Engine& engine, platform::Scene& scene) {
            platform::SceneNode& root = scene.AddRoot(engine, "UpdateUI");
            UpdateUI& ui = root.AddComponent<UpdateUI>();
            ui.menuCashText = &root.AddChild("Cash").AddComponent<platform::UiText>();
            ui.menuMedalText = &root.AddChild("Medal").AddComponent<platform::UiText>();
        });
        world.AddScene("Level", [](platform::Engine& engine, platform::Scene& scene) {
            platform::SceneNode& player = scene.AddRoot(engine, "Player");
            player.AddChild("FPS Player").AddComponent<combat::FpsPlayer>().hitPoints = 50.0f;
        });
    }
    AdsWorld(const AdsWorld&) = delete;
    AdsWorld& operator=(const AdsWorld&) = delete;

    // Starts in the splash and runs its first frame (the consent gate).
    void Boot() {
        world.Start();
        world.RunFrames(1);
    }
    // Boots with consent given on an earlier run, and lets the first adverts load.
    void BootConsented() {
        world.Prefs().SetInt(StaticKey::AcceptPolicy, 1);
        Boot();
        Settle();
    }
    // Enough frames for every load or overlay event in flight to reach the handlers.
    void Settle() { world.RunSeconds(0.25); }

    // Runs a call as a click or console command would, between frames.
    template <class F>
    void Input(F&& call) {
        world.Input("test input", std::forward<F>(call));
    }

    [[nodiscard]] AdsManager& Manager() { return *AdsManager::instance(world.Engine()); }
    [[nodiscard]] platform::ads::AdSdkState Sdk() const { return client_->State(); }
    [[nodiscard]] platform::ads::SimulatedAdNetwork& Network() { return client_->Network(); }
    [[nodiscard]] std::vector<std::string> Log() { return world.DrainLog(); }
    void ClearLog() { (void)world.DrainLog(); }
    [[nodiscard]] int Pref(std::string_view key) { return world.Prefs().GetInt(key, 0); }

    // Events the SDK has handed to the main loop so far (from any thread).
    std::atomic<int> postedEvents{0};
    // Set before Boot: applied to the splash scene's AdsManager as the designer would.
    std::function<void(AdsManager&)> configure;
    platform::Settings settings = AdSettings();
    testsupport::GameWorld world;

private:
    // After the world: the adverts the manager holds go quiet first, then the engine goes.
    std::unique_ptr<platform::ads::AdClient> client_;
};

}  // namespace adstest
