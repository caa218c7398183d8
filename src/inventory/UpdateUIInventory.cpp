// UpdateUI's builders of the inventory and store screens.
#include <stdexcept>
#include <string>
#include <string_view>

#include "catalogue/CheckedAt.h"
#include "frontend/UpdateUI.h"
#include "inventory/GameInventory.h"
#include "inventory/MenuList.h"
#include "inventory/MenuWidgets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "profile/StaticKey.h"

namespace {

// Only these stores (exact, case included) show the selected item's picture and texts, and only
// in the gun store does a bought item become equippable instead of buyable again.
constexpr std::string_view kGunStoreName = "Guns";
// Compared with storeName character by character, so changing the spelling on one side only makes
// ShowsItemDetails return false for that store.
constexpr std::string_view kGrenadeStoreName = "Garnade";
constexpr std::string_view kHealthStoreName = "Health";

constexpr const char* kBadgeLabelName = "Text";

bool ShowsItemDetails(const std::string& storeName) {
    return storeName == kGunStoreName || storeName == kGrenadeStoreName || storeName == kHealthStoreName;
}

// A key that the profile does not hold yet reads as 0, so its label shows a zero.
std::string ProfileInt(const platform::PrefsStore& prefs, std::string_view key) {
    return platform::FormatInt(prefs.GetInt(key, 0));
}

}  // namespace

// Refreshes the widgets from the profile and the catalogue but creates no entries: the store tabs
// must already stand under storeContent, one per store in catalogue order. With three stores and
// two tabs, EntryAt throws at index 2 and nothing after the loop is updated.
void UpdateUI::GameInventoryScreenUI() {
    const GameInventory* inventory = GameInventory::instance(GetEngine());
    if (inventory == nullptr) throw std::runtime_error("no GameInventory for the inventory screen");
    const platform::PrefsStore& prefs = GetEngine().Prefs();
    const int tab = inventory->SelectedTab();
    const int index = inventory->SelectedItem(tab);

    const std::vector<Store::StoreInformation>& stores = inventory->Stores();
    if (const platform::SceneNode* tabs = storeContent.Get()) {
        for (std::size_t i = 0; i < stores.size(); ++i) {
            const platform::SceneNode& entry = MenuList::EntryAt(*tabs, static_cast<int>(i), "store tabs");
            // The image sits on a child that bears the same index name as its entry: for store 2
            // it is the object "2" inside the third tab. Both must be named when the tabs are
            // built.
            MenuList::PartWidget<platform::UiImage>(entry, MenuList::IndexName(i), "UiImage").color =
                static_cast<int>(i) == tab ? storeBtnActiveColor : storeBtnDeactiveColor;
        }
    }

    MenuWidgets::Write(invMedalText, ProfileInt(prefs, StaticKey::Medal));
    MenuWidgets::Write(invCashText, ProfileInt(prefs, StaticKey::Cash));
    MenuWidgets::Write(invGernadeText, ProfileInt(prefs, StaticKey::Grenade));
    MenuWidgets::Write(invHealthText, ProfileInt(prefs, StaticKey::Health));
    MenuWidgets::Write(invArmorText, ProfileInt(prefs, StaticKey::Armor));

    const Store::StoreInformation& store = inventory->StoreAt(tab);
    // An index outside the store's items, which includes any index into an empty store, ends the
    // refresh here. The tabs and counters are already written by then; the price and buttons are
    // not.
    const InventoryGame::InventoryInformation& item =
        CheckedAt(store.allInventroyInformation, index, "item", "items of the store");
    if (ShowsItemDetails(store.storeName)) {
        if (platform::UiImage* picture = mainGunImage.Get()) {
            picture->sprite = item.inventorySprite.name;
            picture->SetNativeSize();
        }
        MenuWidgets::Write(gunHeading, item.inventoryTitle);
        MenuWidgets::Write(gunTitle, item.inventoryTitle);
        MenuWidgets::Write(gunDescription, item.inventoryDescription);
    }
    // Outside the branch above, so the price follows the selection in every store.
    MenuWidgets::Write(gunPriceValue, platform::FormatInt(item.inventoryPrice));

    // Grenades and health packs stay buyable however often they were bought.
    const bool equippable = inventory->IsBought(tab, index) && store.storeName == kGunStoreName;
    // IsEquipped knows only an item index, not its tab. Without the equippable test, item 2 of the
    // health store would count as equipped whenever gun 2 is.
    const bool equipped = equippable && inventory->IsEquipped(index);
    // Exactly one of the three shows: buy for a gun not yet bought or an item of another store,
    // use for a bought gun that is not equipped, and the type badge for an equipped one.
    MenuWidgets::Show(gunBuyButton, !equippable);
    MenuWidgets::Show(gunUseButton, equippable && !equipped);
    MenuWidgets::Show(gunTypeInfo, equipped);
    if (equipped) {
        if (const platform::SceneNode* badge = gunTypeInfo.Get()) {
            // The item index also picks the gun, which holds only while allInventoryInformation
            // keeps the order of the gun tab's items.
            MenuList::PartWidget<platform::UiText>(*badge, kBadgeLabelName, "UiText").text =
                InventoryGame::ToString(inventory->getSelectedInventoryInformation(index).gunType);
        }
    }
}

// Needs no GameInventory, unlike the inventory screen, because both balances come straight from
// the profile.
void UpdateUI::GameStoreScreenUI() {
    const platform::PrefsStore& prefs = GetEngine().Prefs();
    MenuWidgets::Write(storeMedalText, ProfileInt(prefs, StaticKey::Medal));
    MenuWidgets::Write(storeCashText, ProfileInt(prefs, StaticKey::Cash));
}
