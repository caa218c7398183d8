#include "frontend/FrontendTypes.h"

#include "frontend/Loading.h"
#include "frontend/RotateThis.h"
#include "frontend/Splash.h"
#include "frontend/UpdateUI.h"
#include "inventory/InventoryScreenFields.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "quests/QuestScreenFields.h"
#include "story/StoryScreenFields.h"

void RegisterFrontendTypes(platform::ComponentRegistry& registry) {
    registry.Component<Splash>("Splash").Field("waitForSecond", &Splash::waitForSecond);
    registry.Component<Loading>("Loading").Field("loadingTopImage", &Loading::loadingTopImage);
    registry.Component<RotateThis>("RotateThis")
        .Field("SpeedOfRotation", &RotateThis::SpeedOfRotation)
        .Field("Angles", &RotateThis::Angles);

    // Every builder's widgets and the builder itself join this one registration.
    platform::ComponentTypeBuilder<UpdateUI> updateUi = registry.Component<UpdateUI>("UpdateUI");
    updateUi.Instance(&UpdateUI::instance)
        .Field("menuMedalText", &UpdateUI::menuMedalText)
        .Field("menuCashText", &UpdateUI::menuCashText)
        .Field("menuStarsText", &UpdateUI::menuStarsText)
        .Field("menuClaimReward", &UpdateUI::menuClaimReward)
        .Field("menuClaimRewardText", &UpdateUI::menuClaimRewardText)
        .Method("GameMenuScreenUI", &UpdateUI::GameMenuScreenUI);
    RegisterInventoryScreenFields(updateUi);
    RegisterStoryScreenFields(updateUi);
    RegisterQuestScreenFields(updateUi);
}
