// The settings handlers of Menu: each stores its value at once (durably: a setting the player
// changed is never lost), applies the volumes to the SoundPlayer at once, and refills the
// settings screen.
#include <algorithm>
#include <cmath>

#include "audio/AudioClipFiles.h"
#include "frontend/Menu.h"
#include "frontend/UpdateUI.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sound/SoundPlayer.h"
#include "profile/StaticKey.h"

namespace {

// The aim sensitivity stays within these; the level multiplies it into the look speed.
constexpr float kMinAimSensitivity = 0.1f;
constexpr float kMaxAimSensitivity = 0.9f;

constexpr int kOn = 1;
constexpr int kOff = 0;
// The global volume of a kind switched on or off.
constexpr float kVolumeOn = 1.0f;
constexpr float kVolumeOff = 0.0f;

void RefillSettings(const platform::Engine& engine) {
    if (UpdateUI* ui = UpdateUI::instance(engine)) ui->GameSettingScreenUI();
}

}  // namespace

void Menu::StoreSoundVolume(int onOff, float volume) {
    platform::Engine& engine = GetEngine();
    // Found before anything is stored: the switch and its volumes change together or not at all.
    platform::SoundPlayer& player = engine.GetServices().Get<platform::SoundPlayer>();
    AudioClipFiles::PlayClick(GetEngine());
    engine.Prefs().SetInt(StaticKey::SoundOnOff, onOff);
    player.SetGlobalSoundsVolume(volume);
    player.SetGlobalUISoundsVolume(volume);
    engine.Prefs().SetFloat(StaticKey::GlobalSoundsVolume, volume);
    engine.Prefs().SetFloat(StaticKey::GlobalUISoundsVolume, volume);
    engine.Prefs().RequireDurable();
    RefillSettings(GetEngine());
}

void Menu::StoreMusicVolume(int onOff, float volume) {
    platform::Engine& engine = GetEngine();
    platform::SoundPlayer& player = engine.GetServices().Get<platform::SoundPlayer>();
    AudioClipFiles::PlayClick(GetEngine());
    engine.Prefs().SetInt(StaticKey::MusicOnOff, onOff);
    player.SetGlobalMusicVolume(volume);
    engine.Prefs().SetFloat(StaticKey::GlobalMusicVolume, volume);
    engine.Prefs().RequireDurable();
    RefillSettings(GetEngine());
}

void Menu::StoreSettingAndRefill(std::string_view key, int value) {
    AudioClipFiles::PlayClick(GetEngine());
    GetEngine().Prefs().SetInt(key, value);
    GetEngine().Prefs().RequireDurable();
    RefillSettings(GetEngine());
}

void Menu::SoundOnButtonClicked() { StoreSoundVolume(kOn, kVolumeOn); }
void Menu::SoundOffButtonClicked() { StoreSoundVolume(kOff, kVolumeOff); }
void Menu::MusicOnButtonClicked() { StoreMusicVolume(kOn, kVolumeOn); }
void Menu::MusicOffButtonClicked() { StoreMusicVolume(kOff, kVolumeOff); }
void Menu::AutoFireOnButtonClicked() { StoreSettingAndRefill(StaticKey::AutoFireOnOff, kOn); }
void Menu::AutoFireOffButtonClicked() { StoreSettingAndRefill(StaticKey::AutoFireOnOff, kOff); }
void Menu::GraphicHighButtonClicked() { StoreSettingAndRefill(StaticKey::GraphicHighLow, kOn); }
void Menu::GraphicLowButtonClicked() { StoreSettingAndRefill(StaticKey::GraphicHighLow, kOff); }

void Menu::AIMSensitivityButtonClicked(float val) {
    // A NaN has no place on the slider; the stored value stays.
    if (std::isnan(val)) return;
    GetEngine().Prefs().SetFloat(StaticKey::AIMSensitivity, std::min(std::max(val, kMinAimSensitivity), kMaxAimSensitivity));
    GetEngine().Prefs().RequireDurable();
    RefillSettings(GetEngine());
}
