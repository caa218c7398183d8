/*
 * Finds a store category by position; CheckedAt rejects an index outside the list.
 */
#include "catalogue/StoreData.h"

#include "catalogue/CheckedAt.h"

const Store::StoreInformation& StoreData::getSelectedStoreInformation(int _storeNo) const {
    return CheckedAt(allStoreInformation, _storeNo, "store", "stores");
}
