#include "quests/QuestsTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "quests/GameQuests.h"

void RegisterQuestsTypes(platform::ComponentRegistry& registry) {
    // UpdateQuestCompletedStatus and CalculatePendingReward return a text and cannot be bound
    // to a button.
    registry.Component<GameQuests>("GameQuests")
        .Instance(&GameQuests::instance)
        .Field("allQuestsInformation", &GameQuests::allQuestsInformation)
        .Method("QuestCompleted", &GameQuests::QuestCompleted)
        .Method("RewardUser", &GameQuests::RewardUser);
}
