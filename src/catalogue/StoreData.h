#pragma once

#include <vector>

#include "catalogue/StoreInformation.h"
#include "platform/engine/Singleton.h"

// Holds the store categories (each with its items) for the whole run, in their fixed order:
// guns, grenades, health packs. Designer data, read-only at run time.
class StoreData : public platform::PersistentSingleton<StoreData> {
public:
    std::vector<Store::StoreInformation> allStoreInformation;

    // The category at that position; throws std::out_of_range outside the array.
    [[nodiscard]] const Store::StoreInformation& getSelectedStoreInformation(int _storeNo) const;
};
