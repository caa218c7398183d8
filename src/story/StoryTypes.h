#pragma once

namespace platform {
class ComponentRegistry;
}

// Registers the menu-scene singleton "GameStoryAndLevel" for scene files, with its handlers
// StoryButtonClicked and LevelButtonClicked.
void RegisterStoryTypes(platform::ComponentRegistry& registry);
