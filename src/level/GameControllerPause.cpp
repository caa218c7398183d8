// Pause and resume, and the level's health button.
#include "ads/AdsManager.h"
#include "audio/AudioClipFiles.h"
#include "combat/player/FpsPlayer.h"
#include "level/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "profile/GameEconomy.h"

void GameController::PauseGame() {
    dontRunAd = true;
    PlayerUiDisable();
    SetTimeScale(0.0f);
    SetShown(gameControllerUi, false);
    SetShown(gamePauseScreen, true);
    if (AudioClipFiles* audio = Audio()) audio->PauseAllMusic();
    if (AdsManager* ads = Ads()) ads->ShowInterstitial();
}

void GameController::ResumeGame() {
    dontRunAd = false;
    PlayerUiEnaable();
    SetTimeScale(1.0f);
    SetShown(gameControllerUi, true);
    SetShown(gamePauseScreen, false);
    if (AudioClipFiles* audio = Audio()) audio->ResumeAllMusic();
}

// A pack is spent when the player has one; without one, low health earns the offer of a
// rewarded video that heals (granted by the ad manager when the video ends).
void GameController::HealthButtonClicked() {
    if (AudioClipFiles* audio = Audio()) audio->PlayUIButtonSound();
    GameEconomy& economy = Economy();
    combat::FpsPlayer& player = PlayerPart();
    if (!economy.CheckRequiredHealth(1) && !(player.hitPoints < kLowHealth)) return;

    platform::Log& log = GetEngine().GetLog();
    log.Write("Health ava-" + platform::FormatInt(economy.CheckNumberOfHealth()));
    if (economy.CheckNumberOfHealth() < 1) {
        if (AdsManager* ads = Ads()) ads->ShowRewardedVideo(AdsManager::RewardType::HealthPack);
        return;
    }
    player.HealPlayer(kStockHealthPackHeal, false);
    economy.SubtractHealth(1);
    log.Write("Health btn");
}

void GameController::HealthRewardedVideo() {
    if (AdsManager* ads = Ads()) ads->ShowRewardedVideo(AdsManager::RewardType::HealthPack);
}
