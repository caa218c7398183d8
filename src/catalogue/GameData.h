#pragma once

#include <vector>

#include "catalogue/StoryInformation.h"
#include "platform/engine/Singleton.h"

// Holds the story chapters (each with its levels) for the whole run. Designer data, read-only
// at run time; a chapter's position is its story index.
class GameData : public platform::PersistentSingleton<GameData> {
public:
    std::vector<Story::StoryInformation> allStoryInformation;

    // The chapter at that position; throws std::out_of_range outside the array.
    [[nodiscard]] const Story::StoryInformation& getSelectedStoryInformation(int _storyNo) const;
};
