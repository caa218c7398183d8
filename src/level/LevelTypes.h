#pragma once

namespace platform {
class ComponentRegistry;
}

// Registers the level scene's controller "GameController" for scene files: every field of its
// level state (the designer-set references, colours and star images, and the fields the code
// sets, so that the console can read them) and its public methods that take no argument or
// one number: UpdateLevelTimer, LevelComplete, LevelFaild, UpdateLongestShot,
// UpdateEnemyKillShot, UpdateEnemyKillHeadShot, UpdateShotAccuracy, PauseGame, ResumeGame,
// HealthButtonClicked, HealthRewardedVideo, GoToMenu, RestartLevel and NextLevel.
void RegisterLevelTypes(platform::ComponentRegistry& registry);
