// The ways out of a level: the menu, the same level again, or the story's next level.
#include <cstdint>
#include <string>

#include "ads/AdsManager.h"
#include "frontend/LoadAsynchronously.h"
#include "level/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "profile/StaticKey.h"

namespace {
constexpr const char* kMenuSceneName = "Menu";
}  // namespace

void GameController::GoToMenu() {
    // The pause screen asked for an interstitial when it opened.
    if (!dontRunAd) {
        if (AdsManager* ads = Ads()) ads->ShowInterstitial();
    }
    SetTimeScale(1.0f);
    SetShown(gameLoadingScreen, true);
    StartLoading(kMenuSceneName);
}

// The time scale stays as it is: the reloaded level's player starts the clock again.
void GameController::RestartLevel() {
    if (AdsManager* ads = Ads()) ads->ShowInterstitial();
    SetShown(gameLoadingScreen, true);
    StartLoading(GetEngine().Loader().ActiveSceneName());
}

void GameController::NextLevel() {
    if (AdsManager* ads = Ads()) ads->ShowInterstitial();
    SetShown(gameLoadingScreen, true);
    platform::PrefsStore& prefs = GetEngine().Prefs();
    int next = LevelToPlay;
    // At the story's last level the same level is played again.
    if (std::int64_t{LevelToPlay} + 1 < static_cast<std::int64_t>(AllLevels->ChildCount())) {
        // LevelToPlay is a level's index plus one: the next level's index.
        prefs.SetInt(StaticKey::LastLevelIndexKey(prefs.GetInt(StaticKey::LastStoryIndex, 0)), LevelToPlay);
        next = LevelToPlay + 1;
    }
    prefs.SetInt(StaticKey::LevelToPlay, next);
    StartLoading(GetEngine().Loader().ActiveSceneName());
}

void GameController::StartLoading(const std::string& sceneName) {
    StartRoutine(LoadAsynchronously(GetEngine(), sceneName, loadingTopImage, loadingScreenProgress));
}
