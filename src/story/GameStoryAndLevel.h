#pragma once

#include "platform/engine/Singleton.h"

// The story-and-level screen's controller: builds the story list once per load of the menu
// scene and stores the player's choice of story, and of level within each story, as the story
// and level buttons are pressed. The choice lives in the profile only; the menu's play button
// and the level scene read it from there. A menu-scene singleton.
class GameStoryAndLevel : public platform::SceneSingleton<GameStoryAndLevel> {
public:
    // Every story button: selects the story that the pressed button is named with.
    void StoryButtonClicked();
    // Every level button: selects that level of the selected story, locked or not.
    void LevelButtonClicked();

protected:
    void OnStart() override;

private:
    // One entry per story of the catalogue, then the screen is filled.
    void CreatGameStoryButton();
};
