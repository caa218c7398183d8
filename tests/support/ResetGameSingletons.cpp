#include "support/ResetGameSingletons.h"

#include "audio/AudioClipFiles.h"
#include "catalogue/GameData.h"
#include "catalogue/StoreData.h"
#include "profile/GameEconomy.h"
#include "profile/GamePlayTime.h"

namespace testsupport {

void ResetGameSingletons() {
    GameEconomy::ResetInstance();
    GamePlayTime::ResetInstance();
    GameData::ResetInstance();
    StoreData::ResetInstance();
    AudioClipFiles::ResetInstance();
}

}  // namespace testsupport
