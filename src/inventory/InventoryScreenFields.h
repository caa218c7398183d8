#pragma once

class UpdateUI;

namespace platform {
template <class T>
class ComponentTypeBuilder;
}

// Adds the inventory and store screens' widget fields and their builders GameInventoryScreenUI
// and GameStoreScreenUI to the "UpdateUI" registration.
void RegisterInventoryScreenFields(platform::ComponentTypeBuilder<UpdateUI>& builder);
