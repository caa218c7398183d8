#include "play/GameApp.h"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <iostream>
#include <stdexcept>

#include "play/ContentCheck.h"
#include "play/GameRegistry.h"
#include "play/ProgramFolders.h"
#include "platform/prefs/DefaultProfilePath.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"

namespace {
// Where a player goes back to when a scene cannot be loaded.
constexpr const char* kMenuScene = "Menu";

// The store's lines go to standard error, and to the game's log while `gameLog` points at one
// (a commit that fails mid-game): the app points it at its engine's log and clears it before
// the engine goes.
std::unique_ptr<platform::PrefsStore> OpenProfile(const GameApp::Options& options,
                                                  std::shared_ptr<platform::Log*> gameLog) {
    if (options.freshProfile) return std::make_unique<platform::MemoryPrefsStore>();
    const std::filesystem::path path = options.profile ? *options.profile : platform::DefaultProfilePath();
    platform::SqlitePrefsStore::Options storeOptions;
    storeOptions.vfs = options.profileVfs;
    if (options.profileStorage != nullptr) {
        storeOptions.lasting = options.profileStorage;
        storeOptions.syncDelay = options.profileSaveDelay;
    }
    storeOptions.log = [gameLog = std::move(gameLog)](std::string_view line) {
        if (*gameLog != nullptr) (*gameLog)->Write(line);
        std::cerr << line << '\n';
    };
    return platform::SqlitePrefsStore::Open(path, storeOptions);
}
}  // namespace

GameApp::GameApp(Options options) : sound_(std::move(options.soundBackend)), navigation_(std::move(options.navigation)),
      seed_(options.seed),
      contentDir_(options.contentDir) {
    prefs_ = OpenProfile(options, profileLog_);
    RegisterGameTypes(registry_);
    settings_ = std::make_unique<platform::Settings>(platform::Settings::FromFile(options.contentDir / "config.json"));
    source_ = std::make_unique<platform::SceneFileSource>(options.contentDir, registry_);

    for (const auto& [clip, seconds] : settings_->Section("clips")) {
        if (!sound_.RegisterClip(clip, settings_->GetPositiveNumber("clips." + clip))) {
            throw std::runtime_error(options.contentDir.string() + "/config.json: bad length for clip \"" + clip + "\"");
        }
    }

    engine_ = std::make_unique<platform::Engine>(*prefs_, options.seed);
    *profileLog_ = &engine_->GetLog();
    engine_->Loader().SetSource(source_.get());
    engine_->App().SetApplicationIdentifier(settings_->Get("applicationIdentifier"));

    // The ads network hands its events to the main loop, which runs them at the next frame.
    platform::Engine* engine = engine_.get();
    ads_ = std::make_unique<platform::ads::AdClient>(
        [engine](std::function<void()> work) { engine->MainThread().Post(std::move(work)); });

    platform::Services& services = engine_->GetServices();
    services.Provide<platform::SoundPlayer>(&sound_);
    services.Provide<platform::ads::AdClient>(ads_.get());
    services.Provide<platform::Settings>(settings_.get());
    services.Provide<platform::ComponentRegistry>(&registry_);
    if (navigation_) services.Provide<platform::world::NavigationCache>(navigation_.get());

    engine_->AddFrameListener([this](double realStep) {
        sound_.Update(realStep);
        ads_->Update(realStep);
    });
    engine_->AddSceneChangedListener([this] { sound_.OnSceneChanged(); });
    engine_->Loader().SetFailureHandler(
        [this](const std::string& scene, const std::string& error) { OnLoadFailed(scene, error); });

    ContentCheck::Run(*engine_, *source_, options.contentDir);
}

void GameApp::OnLoadFailed(const std::string& scene, const std::string& error) {
    std::string line;
    if (loadFailurePolicy_ == LoadFailurePolicy::BackToMenu && scene != kMenuScene &&
        engine_->Loader().HasScene(kMenuScene)) {
        line = "could not load " + scene + ", back to the menu: " + error;
        engine_->Loader().LoadScene(kMenuScene);
    } else {
        line = "could not load " + scene + ": " + error;
        if (stoppedFor_.empty()) stoppedFor_ = line;
        engine_->App().Quit();
    }
    engine_->GetLog().Write(line);
    if (loadFailureListener_) loadFailureListener_(line);
}

GameApp::~GameApp() {
    // The scenes go before the services their components reach; the profile's last lines, as it
    // closes, go to standard error alone.
    *profileLog_ = nullptr;
    engine_.reset();
    ads_.reset();
}

void GameApp::Start() {
    engine_->LoadFirstScene();
    engine_->EndInput();
}

std::size_t GameApp::StoreProfile(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::chrono::milliseconds pause{20};
    // The game's end is a moment that waits for the disk: a sync that fails is tried again too.
    prefs_->RequireDurable();
    while (!prefs_->Commit()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return std::max<std::size_t>(prefs_->PendingWriteCount(), 1);
        // A disk that is full may have room a moment later; the pauses grow so that a long
        // wait costs few tries.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{500});
    }
    return 0;
}

std::string GameApp::ProfilePath() const {
    if (const auto* store = dynamic_cast<const platform::SqlitePrefsStore*>(prefs_.get())) return store->Path().string();
    return {};
}

std::filesystem::path GameApp::DefaultContentDir() {
    if (const char* dir = std::getenv("FPSGAME_CONTENT"); dir != nullptr && *dir != '\0') return dir;
    return ProgramFolders::Content();
}
