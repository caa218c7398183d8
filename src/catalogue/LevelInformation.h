#pragma once

#include <string>

#include "catalogue/levelType.h"
#include "platform/content/Sprite.h"

namespace Level {

// One level of a story, as the designer set it. A fresh record holds zeros and empty texts.
struct LevelInformation {
    std::string levelNo;
    std::string levelTitle;
    std::string levelDescription;
    platform::Sprite levelSprite;
    Level::levelType questType{};
    int PrimaryWeaponAmo = 0;
    int SecondaryWeaponAmo = 0;
    int GrenadeAmo = 0;  // a flag: non-zero arms grenades, with the profile's stock as their count
    float timeToCompleteLevel = 0.0f;  // seconds
    int levelCashReward = 0;
    int levelMedalReward = 0;
};

}  // namespace Level
