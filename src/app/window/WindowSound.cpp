/*
 * Puts an SDL mixer player in place as the engine's sound service for as long as this object
 * lives, driven by the engine's frame and scene listeners. If audio cannot open, it says so and
 * carries on.
 */
#include "app/window/WindowSound.h"

#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/GameApp.h"
#include "platform/sound/SdlMixerBackend.h"

namespace {
// The player owns the backend, and raw keeps a way to reach it. backend_ must be initialised
// before player_, or its null would overwrite this pointer.
std::unique_ptr<platform::SdlMixerBackend> MakeBackend(std::vector<std::filesystem::path> folders,
                                                       platform::SdlMixerBackend*& raw) {
    auto backend = std::make_unique<platform::SdlMixerBackend>(std::move(folders));
    raw = backend.get();
    return backend;
}
}  // namespace

WindowSound::WindowSound(GameApp& app, std::vector<std::filesystem::path> soundFolders)
    : app_(app), backend_(nullptr), player_(MakeBackend(std::move(soundFolders), backend_)) {
    if (!backend_->IsOpen()) std::cerr << "fpsgame: no sound: " << backend_->OpenError() << '\n';
    for (const auto& [clip, seconds] : app.GetSettings().Section("clips")) {
        // GameApp has already refused a bad length, so every clip registers here.
        (void)player_.RegisterClip(clip, std::strtof(seconds.c_str(), nullptr));
    }
    platform::Engine& engine = app.GetEngine();
    engine.GetServices().Provide<platform::SoundPlayer>(&player_);
    // The engine may keep the listeners after this object is gone; the expired token then stops
    // them from touching player_.
    std::weak_ptr<bool> alive = alive_;
    engine.AddFrameListener([this, alive](double realStep) {
        if (!alive.expired()) player_.Update(static_cast<float>(realStep));
    });
    engine.AddSceneChangedListener([this, alive] {
        if (!alive.expired()) player_.OnSceneChanged();
    });
}

// Hands the service back to the app's own sound, so the engine is not left pointing at a destroyed
// player.
WindowSound::~WindowSound() { app_.GetEngine().GetServices().Provide<platform::SoundPlayer>(&app_.Sound()); }
