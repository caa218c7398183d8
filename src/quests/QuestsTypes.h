#pragma once

namespace platform {
class ComponentRegistry;
}

// Registers the menu-scene singleton "GameQuests" for scene files: its designer field
// allQuestsInformation and the handlers QuestCompleted and RewardUser (a quest index). The
// catalogue's records and enumerations must be registered first.
void RegisterQuestsTypes(platform::ComponentRegistry& registry);
