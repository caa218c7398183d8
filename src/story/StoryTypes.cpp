/*
 * Ties the story screen's controller, the lookup of its live instance and its two button handlers
 * to text names.
 */
#include "story/StoryTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "story/GameStoryAndLevel.h"

void RegisterStoryTypes(platform::ComponentRegistry& registry) {
    registry.Component<GameStoryAndLevel>("GameStoryAndLevel")
        .Instance(&GameStoryAndLevel::instance)
        .Method("StoryButtonClicked", &GameStoryAndLevel::StoryButtonClicked)
        .Method("LevelButtonClicked", &GameStoryAndLevel::LevelButtonClicked);
}
