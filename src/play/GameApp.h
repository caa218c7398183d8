#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/adsdk/AdClient.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneFileSource.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sound/SoundBackend.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/world/ArenaLayout.h"

// The whole game wired together, headless: the profile, the audio manager, the ads SDK, the
// engine with every registered type, and the shipped content.
class GameApp {
public:
    struct Options {
        std::optional<std::filesystem::path> profile;  // none: the default location
        bool freshProfile = false;                     // a new profile in memory, nothing stored
        std::filesystem::path contentDir;
        std::uint64_t seed = 1;
        // What renders the audio; none: headless (sound is tracked, nothing is heard).
        std::unique_ptr<platform::SoundBackend> soundBackend;
        // Arena layouts shared with other games of the same content (the simulator's runs);
        // none: each level's layout is built as it loads.
        std::shared_ptr<platform::world::ArenaLayoutCache> layouts;
    };

    // Opens the profile and the content; throws std::runtime_error with a message for the
    // player (a profile open elsewhere, a damaged profile, a bad content file).
    explicit GameApp(Options options);
    ~GameApp();

    // Loads the first scene of the build (its creation steps run, its writes are committed).
    void Start();

    [[nodiscard]] platform::Engine& GetEngine() { return *engine_; }
    [[nodiscard]] platform::PrefsStore& Prefs() { return *prefs_; }
    [[nodiscard]] platform::SoundPlayer& Sound() { return sound_; }
    [[nodiscard]] platform::ads::AdClient& Ads() { return *ads_; }
    [[nodiscard]] const platform::ComponentRegistry& Registry() const { return registry_; }
    [[nodiscard]] const platform::Settings& GetSettings() const { return *settings_; }
    [[nodiscard]] std::uint64_t Seed() const { return seed_; }
    [[nodiscard]] const std::filesystem::path& ContentDir() const { return contentDir_; }

    // The content folder used when none is given: $FPSGAME_CONTENT, else the source tree's.
    [[nodiscard]] static std::filesystem::path DefaultContentDir();

private:
    // Where the profile's lines reach the game's log (see OpenProfile).
    std::shared_ptr<platform::Log*> profileLog_ = std::make_shared<platform::Log*>(nullptr);
    std::unique_ptr<platform::PrefsStore> prefs_;
    platform::SoundPlayer sound_;
    platform::ComponentRegistry registry_;
    std::unique_ptr<platform::Settings> settings_;
    std::unique_ptr<platform::SceneFileSource> source_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<platform::ads::AdClient> ads_;
    std::shared_ptr<platform::world::ArenaLayoutCache> layouts_;
    std::uint64_t seed_ = 1;
    std::filesystem::path contentDir_;
};
