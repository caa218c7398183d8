#pragma once

class UpdateUI;

namespace platform {
template <class T>
class ComponentTypeBuilder;
}

// Adds the quest screen's widget fields and its builder GameQuestScreenUI to the "UpdateUI"
// registration. (The header's pending-reward widgets are the main menu header's.)
void RegisterQuestScreenFields(platform::ComponentTypeBuilder<UpdateUI>& builder);
