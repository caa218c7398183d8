#pragma once

class UpdateUI;

namespace platform {
template <class T>
class ComponentTypeBuilder;
}

// Adds the story and level selection screen's widget fields and its builder
// GameStoryAndLevleScreenUI to the "UpdateUI" registration.
void RegisterStoryScreenFields(platform::ComponentTypeBuilder<UpdateUI>& builder);
