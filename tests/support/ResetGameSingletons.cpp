/*
 * Drops eight singletons by calling ResetInstance() on each class in turn, in one fixed order. It
 * holds no state and returns nothing, so its effect shows only through those classes.
 */
#include "support/ResetGameSingletons.h"

#include "audio/AudioClipFiles.h"
#include "catalogue/GameData.h"
#include "catalogue/StoreData.h"
#include "inventory/GameInventory.h"
#include "profile/GameEconomy.h"
#include "profile/GamePlayTime.h"
#include "quests/GameQuests.h"
#include "story/GameStoryAndLevel.h"

namespace testsupport {

void ResetGameSingletons() {
    GameEconomy::ResetInstance();
    GamePlayTime::ResetInstance();
    GameData::ResetInstance();
    StoreData::ResetInstance();
    AudioClipFiles::ResetInstance();
    GameInventory::ResetInstance();
    GameStoryAndLevel::ResetInstance();
    GameQuests::ResetInstance();
}

}  // namespace testsupport
