#pragma once

#include <string>
#include <vector>

#include "catalogue/QuestsInformation.h"
#include "platform/engine/Singleton.h"

// The quests: standing goals on the profile's lifetime record, each with a target and a medal
// reward. Builds the quest list once per load of the menu scene, works out a quest's progress
// (marking it completed at its target) whenever the quest screen is filled, and credits a
// completed quest's reward once, through its claim button. A menu-scene singleton.
//
// A quest moves one way only: open, completed ("QuestCompleted" flag), claimed
// ("RewardClaimed" flag); both flags live in the profile and are never cleared.
class GameQuests : public platform::SceneSingleton<GameQuests> {
public:
    // Designer-set: the quest catalogue; a quest's position is its quest index.
    std::vector<Quests::QuestsInformation> allQuestsInformation;

    // The quest at that position; throws std::out_of_range outside the array.
    [[nodiscard]] const Quests::QuestsInformation& getSelectedLevelInformation(int _questsNo) const;

    // The measured value as a share of the target, "98.00 %" (not capped at 100); marks the
    // quest completed when the share reaches 100. Kill quests measure lifetime kills, HeadShot
    // quests lifetime head shots, Level quests the completed levels of all stories together,
    // Time quests the seconds played.
    std::string UpdateQuestCompletedStatus(int questIndex, Quests::questType q);
    // Every claim button: claims the reward of the quest that the pressed button is named with,
    // once, and only once the quest is completed.
    void QuestCompleted();
    // Credits the quest's reward to the medals and the lifetime quest medals, and refills the
    // quest screen.
    void RewardUser(int questIndex);
    // Completed quests not yet claimed, in decimal; shows the header's indicator while there
    // are any.
    [[nodiscard]] std::string CalculatePendingReward();

protected:
    void OnStart() override;

private:
    // One entry per quest of the catalogue.
    void CreatGameQuests();
};
