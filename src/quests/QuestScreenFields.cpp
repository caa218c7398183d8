#include "quests/QuestScreenFields.h"

#include "frontend/UpdateUI.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/UiText.h"

void RegisterQuestScreenFields(platform::ComponentTypeBuilder<UpdateUI>& builder) {
    // UpdatingPendingReward is a routine, started by the header's builder, not a handler.
    builder.Field("questContent", &UpdateUI::questContent)
        .Field("questRef", &UpdateUI::questRef)
        .Field("questMedalText", &UpdateUI::questMedalText)
        .Field("questCashText", &UpdateUI::questCashText)
        .Method("GameQuestScreenUI", &UpdateUI::GameQuestScreenUI);
}
