/*
 * Ties the public members of UpdateUI that the inventory and store screens use to the names under
 * which the component registry knows them. It only adds to the builder that its caller passes in,
 * so the component itself is registered elsewhere and this call extends that registration.
 */
#include "inventory/InventoryScreenFields.h"

#include "frontend/UpdateUI.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

// Each string repeats the spelling of its member, as in invGernadeText. The compiler checks the
// member pointer but not the string, so a changed string still builds while data that uses the old
// name no longer matches.
void RegisterInventoryScreenFields(platform::ComponentTypeBuilder<UpdateUI>& builder) {
    builder.Field("storeContent", &UpdateUI::storeContent)
        .Field("storeBtnRef", &UpdateUI::storeBtnRef)
        .Field("storeBtnActiveColor", &UpdateUI::storeBtnActiveColor)
        .Field("storeBtnDeactiveColor", &UpdateUI::storeBtnDeactiveColor)
        .Field("invMedalText", &UpdateUI::invMedalText)
        .Field("invCashText", &UpdateUI::invCashText)
        .Field("invGernadeText", &UpdateUI::invGernadeText)
        .Field("invHealthText", &UpdateUI::invHealthText)
        .Field("invArmorText", &UpdateUI::invArmorText)
        .Field("inventoryContent", &UpdateUI::inventoryContent)
        .Field("inventoryRef", &UpdateUI::inventoryRef)
        .Field("mainGunImage", &UpdateUI::mainGunImage)
        .Field("gunHeading", &UpdateUI::gunHeading)
        .Field("gunTitle", &UpdateUI::gunTitle)
        .Field("gunDescription", &UpdateUI::gunDescription)
        .Field("gunPriceValue", &UpdateUI::gunPriceValue)
        .Field("gunBuyButton", &UpdateUI::gunBuyButton)
        .Field("gunUseButton", &UpdateUI::gunUseButton)
        .Field("gunTypeInfo", &UpdateUI::gunTypeInfo)
        .Field("storeMedalText", &UpdateUI::storeMedalText)
        .Field("storeCashText", &UpdateUI::storeCashText)
        .Method("GameInventoryScreenUI", &UpdateUI::GameInventoryScreenUI)
        .Method("GameStoreScreenUI", &UpdateUI::GameStoreScreenUI);
}
