// The end of a level: the kit's death reports, winning and losing once, and the result screens.
#include <cstdint>
#include <string>

#include "audio/AudioClipFiles.h"
#include "level/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "profile/SaturatingMath.h"
#include "profile/StaticKey.h"

void GameController::NPCDie(const std::string& hitBody, float maximumDistance, platform::SceneNode* killBy) {
    // Only a kill the kit credits to the player counts; every death brings the end closer.
    if (killBy != nullptr && killBy->Name() == kPlayerKiller) {
        if (hitBody == kHeadBodyPart) LevelHeadShotAdd();
        LevelKillShotAdd();
        UpdateLongestShot(maximumDistance);
    }
    TotalEnemyCount = SaturatingSubtract(TotalEnemyCount, 1);
    if (TotalEnemyCount <= 0) LevelComplete();
}

void GameController::LevelComplete() {
    if (levelEnded_) return;
    levelEnded_ = true;
    StartRoutine(WaitForCompleteScreen());
}

void GameController::LevelFaild() {
    if (levelEnded_) return;
    levelEnded_ = true;
    StartRoutine(WaitForFaildScreen());
}

platform::TimedRoutine GameController::WaitForCompleteScreen() {
    // The level goes on meanwhile: the clock runs and the player can still be hurt.
    co_await platform::WaitSeconds{kResultScreenDelaySeconds};
    FreezeForResult();
    OpenNextLevel();
    SetShown(gameCompleteScreen, true);
    UpdateEnemyKillShot();
    UpdateEnemyKillHeadShot();
    UpdateShotAccuracy();
    CalculateLevelBouns();
    // Stored for good before the screen that shows it is drawn, at the end of this frame.
    GetEngine().Prefs().RequireDurable();
}

platform::TimedRoutine GameController::WaitForFaildScreen() {
    co_await platform::WaitSeconds{kResultScreenDelaySeconds};
    FreezeForResult();
    SetShown(gameFailScreen, true);
}

void GameController::FreezeForResult() {
    PlayerUiDisable();
    if (AudioClipFiles* audio = Audio()) audio->PauseAllMusic();
    SetTimeScale(0.0f);
    SetShown(gameControllerUi, false);
}

void GameController::OpenNextLevel() {
    if (std::int64_t{LevelToPlay} + 1 >= static_cast<std::int64_t>(AllLevels->ChildCount())) return;
    platform::PrefsStore& prefs = GetEngine().Prefs();
    const std::string key = StaticKey::StoryLevelCompletedKey(lastStoryIndex);
    if (prefs.GetInt(key, 0) < LevelToPlay) prefs.SetInt(key, LevelToPlay);
}
