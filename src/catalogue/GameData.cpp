/*
 * Finds a chapter by position; CheckedAt rejects an index outside the list.
 */
#include "catalogue/GameData.h"

#include "catalogue/CheckedAt.h"

const Story::StoryInformation& GameData::getSelectedStoryInformation(int _storyNo) const {
    return CheckedAt(allStoryInformation, _storyNo, "story", "stories");
}
