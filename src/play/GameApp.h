#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/adsdk/AdClient.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneFileSource.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/LastingStorage.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sound/SoundBackend.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/world/NavigationCache.h"

// The whole game wired together, headless: the profile, the audio manager, the ads SDK, the
// engine with every registered type, and the shipped content.
class GameApp {
public:
    struct Options {
        std::optional<std::filesystem::path> profile;  // none: the default location
        bool freshProfile = false;                     // a new profile in memory, nothing stored
        std::filesystem::path contentDir;
        std::uint64_t seed = 1;
        // The SQLite VFS the profile is stored through; empty for the platform's own (tests
        // give one that fails on demand, as a full disk would).
        std::string profileVfs;
        // Where the profile's commits become lasting when the frame may not wait for the disk
        // (a browser page's IndexedDB), and how long an ordinary commit may wait for its save;
        // none: the disk under the profile's file, synced on a thread of the store's own.
        std::shared_ptr<platform::LastingStorage> profileStorage;
        std::chrono::milliseconds profileSaveDelay{30};
        // What renders the audio; none: headless (sound is tracked, nothing is heard).
        std::unique_ptr<platform::SoundBackend> soundBackend;
        // Arena navigation shared with other games of the same content (the simulator's runs);
        // none: each level's navigation is built as it loads.
        std::shared_ptr<platform::world::NavigationCache> navigation;
    };

    // Opens the profile and the content; throws std::runtime_error with a message for the
    // player (a profile open elsewhere, a damaged profile, a bad content file).
    explicit GameApp(Options options);
    ~GameApp();

    // Loads the first scene of the build (its creation steps run, its writes are committed).
    void Start();

    // What a scene that fails to load later (a file changed on disk while the game runs) leads
    // to. Either way the failure is logged and nothing stored is lost.
    enum class LoadFailurePolicy {
        Stop,        // the game quits (a script, a tool): StoppedFor() says why
        BackToMenu,  // a player: back to the menu, and a failing menu stops the game
    };
    void SetLoadFailurePolicy(LoadFailurePolicy policy) { loadFailurePolicy_ = policy; }
    // The line that says why the game stopped for a scene it could not load; empty if it did not.
    [[nodiscard]] const std::string& StoppedFor() const { return stoppedFor_; }
    // Told of each scene that could not be loaded, with the line that says so, after the policy
    // has been applied (a front end shows it to the player).
    void SetLoadFailureListener(std::function<void(const std::string& line)> listener) {
        loadFailureListener_ = std::move(listener);
    }

    [[nodiscard]] platform::Engine& GetEngine() { return *engine_; }
    [[nodiscard]] platform::PrefsStore& Prefs() { return *prefs_; }
    [[nodiscard]] platform::SoundPlayer& Sound() { return sound_; }
    [[nodiscard]] platform::ads::AdClient& Ads() { return *ads_; }
    [[nodiscard]] const platform::ComponentRegistry& Registry() const { return registry_; }
    [[nodiscard]] const platform::Settings& GetSettings() const { return *settings_; }
    [[nodiscard]] std::uint64_t Seed() const { return seed_; }
    [[nodiscard]] const std::filesystem::path& ContentDir() const { return contentDir_; }

    // Stores what the profile still holds unstored, trying again for up to `patience` while
    // the storage refuses. Returns how many keys' writes could not be stored (0: all kept).
    [[nodiscard]] std::size_t StoreProfile(std::chrono::milliseconds patience = kStorePatience);
    static constexpr std::chrono::milliseconds kStorePatience{3000};
    // Where the profile is kept, for messages; empty for a fresh profile in memory.
    [[nodiscard]] std::string ProfilePath() const;

    // The content folder used when none is given: $FPSGAME_CONTENT, else the one that came with
    // the program (ProgramFolders::Content).
    [[nodiscard]] static std::filesystem::path DefaultContentDir();

private:
    void OnLoadFailed(const std::string& scene, const std::string& error);

    LoadFailurePolicy loadFailurePolicy_ = LoadFailurePolicy::Stop;
    std::string stoppedFor_;
    std::function<void(const std::string&)> loadFailureListener_;
    // Where the profile's lines reach the game's log (see OpenProfile).
    std::shared_ptr<platform::Log*> profileLog_ = std::make_shared<platform::Log*>(nullptr);
    std::unique_ptr<platform::PrefsStore> prefs_;
    platform::SoundPlayer sound_;
    platform::ComponentRegistry registry_;
    std::unique_ptr<platform::Settings> settings_;
    std::unique_ptr<platform::SceneFileSource> source_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<platform::ads::AdClient> ads_;
    std::shared_ptr<platform::world::NavigationCache> navigation_;
    std::uint64_t seed_ = 1;
    std::filesystem::path contentDir_;
};
