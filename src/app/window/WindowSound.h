#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/sound/SoundPlayer.h"

class GameApp;
namespace platform {
class SdlMixerBackend;
}

// The audio manager of the window: a SoundPlayer rendering through SDL2_mixer, put in the
// place of the headless one as the game's audio service, with the same clip lengths, and
// driven by the engine's frames and scene changes. Install it before the game starts, so the
// splash's first plays are heard; on its end the headless player takes the service back and
// the engine's hooks into it go quiet.
class WindowSound {
public:
    WindowSound(GameApp& app, std::vector<std::filesystem::path> soundFolders);
    ~WindowSound();
    WindowSound(const WindowSound&) = delete;
    WindowSound& operator=(const WindowSound&) = delete;

    [[nodiscard]] platform::SoundPlayer& Player() { return player_; }
    [[nodiscard]] platform::SdlMixerBackend& Backend() { return *backend_; }

private:
    GameApp& app_;
    platform::SdlMixerBackend* backend_;  // owned by player_
    platform::SoundPlayer player_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
