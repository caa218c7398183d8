#pragma once

#include <string>
#include <vector>

#include "catalogue/LevelInformation.h"
#include "platform/content/Sprite.h"

namespace Story {

// One story chapter; a level's position in allLevelInformation is its level index.
struct StoryInformation {
    std::string storyNo;
    std::string storyName;
    std::string storySceneName;  // the level scene holding every level of the chapter
    platform::Sprite storyImage;
    std::vector<Level::LevelInformation> allLevelInformation;
};

}  // namespace Story
