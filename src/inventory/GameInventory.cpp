/*
 * Builds the inventory screen's store tabs and item entries at scene start, then turns button
 * presses into selections, purchases and an equipped loadout. The selected tab, each tab's
 * selected item, the bought marks and the equipped guns live in the prefs, so the selection
 * handlers store there first and then call Refresh to have UpdateUI show the result. A purchase
 * checks the balance, takes the price, marks the item and reports through Menu. A missing
 * catalogue, screen or economy throws, while a missing Menu is only logged.
 */
#include "inventory/GameInventory.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "audio/AudioClipFiles.h"
#include "catalogue/CheckedAt.h"
#include "catalogue/StoreData.h"
#include "frontend/Menu.h"
#include "frontend/UpdateUI.h"
#include "inventory/MenuList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "profile/GameEconomy.h"
#include "profile/StaticKey.h"

namespace {

// Store positions with a purchase effect of their own; the catalogue lists its stores in this order.
constexpr int kGunTab = 0;
constexpr int kGrenadeTab = 1;
constexpr int kHealthTab = 2;

// Names of the parts of the tab and entry templates.
constexpr const char* kTabButtonName = "StoreBtn";
constexpr const char* kTabLabelName = "Text";
constexpr const char* kEntryButtonName = "Inventory";
constexpr const char* kMenuObjectName = "Menu";

// Badge text of an item that is bought but not equipped; an equipped one shows its slot's name
// instead.
constexpr const char* kUseText = "Use";
constexpr const char* kMedalIsLow = "Medal Is Low";

// Turns a container left unset on the scene object into an error that names the UpdateUI field,
// instead of a null dereference.
platform::SceneNode& Required(const platform::Ref<platform::SceneNode>& field, const char* name) {
    platform::SceneNode* node = field.Get();
    if (node == nullptr) throw std::runtime_error(std::string("UpdateUI.") + name + " is not set");
    return *node;
}

GameEconomy& Economy(const platform::Engine& engine) {
    GameEconomy* economy = GameEconomy::instance(engine);
    if (economy == nullptr) throw std::runtime_error("no GameEconomy to pay for the item");
    return *economy;
}

// Position of the first gun made for the slot: for the slots Secondary, Secondary, Primary, asking
// for Primary gives 2. A list with no such gun gives 0, the same answer as a match at the front.
int FirstGunOf(const std::vector<InventoryGame::InventoryInformation>& guns, InventoryGame::gunType slot) {
    int index = 0;
    for (const InventoryGame::InventoryInformation& gun : guns) {
        if (gun.gunType == slot) return index;
        ++index;
    }
    return 0;
}

}  // namespace

// The list belongs to StoreData, so the reference must not be kept beyond that object's life;
// callers fetch it anew for each use.
const std::vector<Store::StoreInformation>& GameInventory::Stores() const {
    const StoreData* data = StoreData::instance(GetEngine());
    if (data == nullptr) throw std::runtime_error("no StoreData holds the store catalogue");
    return data->allStoreInformation;
}

const Store::StoreInformation& GameInventory::StoreAt(int tab) const { return CheckedAt(Stores(), tab, "store", "stores"); }

// Guns come from this component's own list, while prices come from the catalogue's store. Both are
// read with the same index, so the guns must stand in the same order in the two lists.
const InventoryGame::InventoryInformation& GameInventory::getSelectedInventoryInformation(int _inventoryNo) const {
    return CheckedAt(allInventoryInformation, _inventoryNo, "gun", "guns");
}

// The building runs once per scene start. It appends to the containers, so a second call would add
// another full set of tabs and entries.
void GameInventory::OnStart() { CreatGameInventory(); }

// ---------------------------------------------------------------- building

void GameInventory::CreatGameInventory() {
    platform::Engine& engine = GetEngine();
    UpdateUI& ui = Screen();
    platform::SceneNode& tabs = Required(ui.storeContent, "storeContent");
    platform::SceneNode& entries = Required(ui.inventoryContent, "inventoryContent");
    // The listeners capture this Ref instead of a bare this, so a press that comes after the
    // component is gone finds Get() null and does nothing.
    const platform::Ref<GameInventory> self(this);

    std::size_t i = 0;
    for (const Store::StoreInformation& store : Stores()) {
        platform::SceneNode& tab = MenuList::AppendEntry(engine, ui.storeBtnRef, "storeBtnRef", tabs, i++);
        platform::SceneNode& button = MenuList::Part(tab, kTabButtonName);
        button.SetName(tab.Name());
        MenuList::PartWidget<platform::UiButton>(button, "", "UiButton")
            .AddListener(
                [self] {
                    if (GameInventory* inventory = self.Get()) inventory->StoreButtonClicked();
                },
                "GameInventory.StoreButtonClicked");
        MenuList::PartWidget<platform::UiText>(button, kTabLabelName, "UiText").text = store.storeName;
    }

    // There is one entry per gun, and the same entries serve every tab: RefreshEntryBadges writes
    // the badge of the selected tab's item i onto entry i.
    std::size_t j = 0;
    for (const InventoryGame::InventoryInformation& item : allInventoryInformation) {
        platform::SceneNode& entry = MenuList::AppendEntry(engine, ui.inventoryRef, "inventoryRef", entries, j++);
        platform::SceneNode& button = MenuList::Part(entry, kEntryButtonName);
        // Renamed only after it was found under its template name. RefreshEntryBadges looks the
        // button up again by MenuList::IndexName(i), so without the new name it would not be found
        // there.
        button.SetName(entry.Name());
        MenuList::PartWidget<platform::UiButton>(button, "", "UiButton")
            .AddListener(
                [self] {
                    if (GameInventory* inventory = self.Get()) inventory->JustUpdateWeaponStatus();
                },
                "GameInventory.JustUpdateWeaponStatus");
        platform::UiImage& icon = MenuList::PartWidget<platform::UiImage>(button, "ItemIcon", "UiImage");
        icon.sprite = item.inventorySprite.name;
        // Has to follow the sprite assignment, because the native size is that of the sprite the
        // image holds.
        icon.SetNativeSize();
        MenuList::PartWidget<platform::UiText>(button, "Title/Text", "UiText").text = item.inventoryTitle;
        MenuList::PartWidget<platform::UiText>(button, "BuyInfo/AmountText", "UiText").text =
            platform::FormatInt(item.inventoryPrice);
        // Switches on the picture of the item's own currency and leaves the other alone, so the
        // template must keep both inactive.
        switch (item.buyingType) {
            case InventoryGame::buyingType::Cash: MenuList::Part(button, "BuyInfo/CashImage").SetActive(true); break;
            case InventoryGame::buyingType::Medal: MenuList::Part(button, "BuyInfo/MedalImage").SetActive(true); break;
        }
    }

    // Comes last because it writes badges onto the entries made above. It also equips the stored
    // selection if that gun is bought, and fills the screen for the first time.
    UpdateSecondaryPrimaryUse();
}

// ---------------------------------------------------------------- selection

void GameInventory::StoreButtonClicked() {
    AudioClipFiles::PlayClick(GetEngine());
    const std::optional<int> tab = MenuList::PressedIndex(GetEngine(), "GameInventory.StoreButtonClicked");
    if (!tab) return;
    // The cast turns a negative number into a huge one, so a single comparison guards both ends:
    // with 5 stores, 4 passes while 5 and -1 are refused.
    if (static_cast<std::size_t>(*tab) >= Stores().size()) {
        GetEngine().GetLog().Write("GameInventory.StoreButtonClicked: no store " + platform::FormatInt(*tab) +
                                   " in the store catalogue");
        return;
    }
    // Only the tab number changes. Each tab keeps its selected item under a key of its own, so
    // returning to a tab brings back the item last chosen there.
    GetEngine().Prefs().SetInt(StaticKey::LastWeaponTypeSelected, *tab);
    Refresh();
}

void GameInventory::JustUpdateWeaponStatus() {
    AudioClipFiles::PlayClick(GetEngine());
    const std::optional<int> item = MenuList::PressedIndex(GetEngine(), "GameInventory.JustUpdateWeaponStatus");
    if (!item) return;
    const int tab = SelectedTab();
    // An entry past the tab's own items stands for nothing there: storing it would leave every
    // later fill of the screen failing on it.
    if (static_cast<std::size_t>(*item) >= StoreAt(tab).allInventroyInformation.size()) {
        GetEngine().GetLog().Write("GameInventory.JustUpdateWeaponStatus: store " + platform::FormatInt(tab) +
                                   " has no item " + platform::FormatInt(*item));
        return;
    }
    SelectItem(tab, *item);
    Refresh();
}

void GameInventory::NextInventoryWeapon() {
    const int tab = SelectedTab();
    const std::size_t count = StoreAt(tab).allInventroyInformation.size();
    // Must come before the subtraction below: count is unsigned, so 0 - 1 would wrap to the
    // largest value.
    if (count == 0) {
        GetEngine().GetLog().Write("GameInventory.NextInventoryWeapon: store " + platform::FormatInt(tab) + " has no items");
        return;
    }
    const int last = static_cast<int>(count - 1);
    // With three items the selection runs 0, 1, 2 and back to 0. A stored index past the end, say
    // 7, also goes to 0.
    const int item = SelectedItem(tab);
    // Compared before adding: a stored index at the top of the int range wraps to 0, not past it.
    SelectItem(tab, item >= last ? 0 : item + 1);
    Refresh();
}

void GameInventory::PreviousInventoryWeapon() {
    const int tab = SelectedTab();
    const std::size_t count = StoreAt(tab).allInventroyInformation.size();
    if (count == 0) {
        GetEngine().GetLog().Write("GameInventory.PreviousInventoryWeapon: store " + platform::FormatInt(tab) +
                                   " has no items");
        return;
    }
    const int item = SelectedItem(tab);
    // Anything below 1 steps to the last item, so with three items the selection runs 0, 2, 1, 0.
    SelectItem(tab, item < 1 ? static_cast<int>(count - 1) : item - 1);
    Refresh();
}

// A profile with no stored tab opens on tab 0, the guns.
int GameInventory::SelectedTab() const { return GetEngine().Prefs().GetInt(StaticKey::LastWeaponTypeSelected, 0); }

int GameInventory::SelectedItem(int tab) const {
    return GetEngine().Prefs().GetInt(StaticKey::LastWeaponSelectInInventoryKey(tab), 0);
}

// Checks no range, so callers must pass an item the tab has. Unlike a purchase, a selection does
// not ask for a durable write.
void GameInventory::SelectItem(int tab, int item) {
    GetEngine().Prefs().SetInt(StaticKey::LastWeaponSelectInInventoryKey(tab), item);
}

// An item with no stored mark counts as not bought; the mark is kept per tab and item, so equal
// indexes in two tabs do not mix.
bool GameInventory::IsBought(int tab, int item) const {
    return GetEngine().Prefs().GetInt(StaticKey::ItemBuyStatusKey(tab, item), 0) != 0;
}

// ---------------------------------------------------------------- buying

void GameInventory::ItemBuyFromInventory() {
    const int tab = SelectedTab();
    const int index = SelectedItem(tab);
    const InventoryGame::InventoryInformation& item =
        CheckedAt(StoreAt(tab).allInventroyInformation, index, "item", "items of the store");
    const int price = item.inventoryPrice;
    // Fetched before any balance is touched, so a scene without GameEconomy throws with nothing
    // paid and nothing marked.
    GameEconomy& economy = Economy(GetEngine());
    platform::PrefsStore& prefs = GetEngine().Prefs();

    switch (item.buyingType) {
        case InventoryGame::buyingType::Medal:
            // A refused check leaves at once: nothing is subtracted, marked or credited, and only
            // the failure pop-up follows. The cash case keeps the same order of check, then
            // subtract.
            if (!economy.CheckRequiredMedal(price)) {
                GetEngine().GetLog().Write(kMedalIsLow);
                ReportPurchase(false);
                return;
            }
            economy.SubtractMedal(price);
            break;
        case InventoryGame::buyingType::Cash:
            if (!economy.CheckRequiredCash(price)) {
                ReportPurchase(false);
                return;
            }
            economy.SubtractCash(price);
            break;
        // Throwing here keeps an item whose currency is neither of the two from being marked as
        // bought with nothing paid.
        default:
            throw std::runtime_error("store " + platform::FormatInt(tab) + " item " + platform::FormatInt(index) +
                                     " has no known currency");
    }
    // Must precede the loadout update below: UpdateSecondaryPrimaryUse equips a gun only when
    // IsBought finds this mark, so setting it later would leave a newly bought gun unequipped.
    prefs.SetInt(StaticKey::ItemBuyStatusKey(tab, index), 1);

    // Grenades and health packs are credited whichever currency paid for them.
    if (tab == kGrenadeTab) economy.AddGrenade(item.inventoryAmmo);
    if (tab == kHealthTab) economy.AddHealth(item.inventoryAmmo);
    // A gun bought is equipped at once; a medal purchase refreshes the loadout in every tab.
    if (tab == kGunTab || item.buyingType == InventoryGame::buyingType::Medal) UpdateSecondaryPrimaryUse();
    // Paid for and owned, for good, before the pop-up says so.
    prefs.RequireDurable();
    // A pack paid for in cash skips UpdateSecondaryPrimaryUse and with it Refresh; its new
    // counters appear because the menu refills the current screen when it shows the pop-up.
    ReportPurchase(true);
}

// Finds the menu by its object's name at each call. Its absence is logged and not thrown, since a
// successful purchase is already stored by now and only the pop-up is lost.
void GameInventory::ReportPurchase(bool bought) {
    platform::SceneNode* object = GetEngine().Find(kMenuObjectName);
    Menu* menu = object != nullptr ? object->GetComponent<Menu>() : nullptr;
    if (menu == nullptr) {
        GetEngine().GetLog().Write("GameInventory: no \"Menu\" object to show the purchase result on");
        return;
    }
    if (bought) {
        menu->GoToPopUpSuccessfulScreen();
    } else {
        menu->GoToPopUpFaildScreen();
    }
}

// ---------------------------------------------------------------- loadout

void GameInventory::ItemUseFromInventory() { UpdateSecondaryPrimaryUse(); }

// Equips the selected gun if it is owned, then rewrites the badges and refills the screen in
// either case, so callers need no Refresh of their own.
void GameInventory::UpdateSecondaryPrimaryUse() {
    const int tab = SelectedTab();
    const int index = SelectedItem(tab);
    const InventoryGame::InventoryInformation& gun = getSelectedInventoryInformation(index);
    platform::PrefsStore& prefs = GetEngine().Prefs();
    // Only a gun the player owns is ever carried into a level. Without this check, selecting an
    // unbought gun and reopening the menu (the screen build equips the selection), or buying a
    // medal-priced pack while an unbought gun's index is selected, handed that gun over for free.
    if (IsBought(kGunTab, index)) {
        // A slot is stored as two numbers, the gun's position in the list, which IsEquipped
        // compares, and its GearWeaponOrderIndex. They must be written together, or the slot would
        // describe two different guns. The other slot keeps its gun.
        switch (gun.gunType) {
            case InventoryGame::gunType::Primary:
                prefs.SetInt(StaticKey::PrimaryWeapon, index);
                prefs.SetInt(StaticKey::GearPrimaryWeapon, gun.GearWeaponOrderIndex);
                break;
            case InventoryGame::gunType::Secondary:
                prefs.SetInt(StaticKey::SecondaryWeapon, index);
                prefs.SetInt(StaticKey::GearSecondaryWeapon, gun.GearWeaponOrderIndex);
                break;
        }
    }
    // Runs after the slots are stored, because IsEquipped reads them back to choose each badge's
    // text.
    RefreshEntryBadges(StoreAt(tab), tab);
    Refresh();
}

void GameInventory::RefreshEntryBadges(const Store::StoreInformation& store, int tab) {
    const platform::SceneNode& entries = Required(Screen().inventoryContent, "inventoryContent");
    const std::size_t count = store.allInventroyInformation.size();
    // Entries beyond the tab's items keep their badges; items beyond the entries have none to show.
    if (count > entries.ChildCount()) {
        GetEngine().GetLog().Write("GameInventory: store " + platform::FormatInt(tab) + " has " +
                                   platform::FormatInt(static_cast<long long>(count)) + " items but the list " +
                                   platform::FormatInt(static_cast<long long>(entries.ChildCount())) + " entries");
    }
    // Stops at the shorter of the two: 4 items on 6 entries write entries 0 to 3, and 6 items on 4
    // entries write the same four.
    for (std::size_t i = 0; i < count && i < entries.ChildCount(); ++i) {
        const int item = static_cast<int>(i);
        const InventoryGame::InventoryInformation& record =
            CheckedAt(store.allInventroyInformation, item, "item", "items of the store");
        platform::SceneNode& button = MenuList::Part(entries.Child(i), MenuList::IndexName(i));
        platform::SceneNode& buyInfo = MenuList::Part(button, "BuyInfo");
        platform::SceneNode& selectInfo = MenuList::Part(button, "SelectInfo");
        const bool bought = IsBought(tab, item);
        // Exactly one of the two parts is active: the price until the item is bought, the badge
        // from then on.
        buyInfo.SetActive(!bought);
        selectInfo.SetActive(bought);
        if (bought) {
            MenuList::PartWidget<platform::UiText>(selectInfo, "InfoText", "UiText").text =
                IsEquipped(item) ? InventoryGame::ToString(record.gunType) : kUseText;
        }
    }
}

// IsEquipped uses this as the default for an unset slot, so the first primary gun counts as
// equipped until the player's choice is stored.
int GameInventory::PrimaryWeaponIndex() const {
    return FirstGunOf(allInventoryInformation, InventoryGame::gunType::Primary);
}

int GameInventory::SecondaryWeaponIndex() const {
    return FirstGunOf(allInventoryInformation, InventoryGame::gunType::Secondary);
}

// True for a match with either slot. With 2 stored as the primary, no secondary stored and the
// first secondary gun at position 4, items 2 and 4 are equipped.
bool GameInventory::IsEquipped(int item) const {
    const platform::PrefsStore& prefs = GetEngine().Prefs();
    return item == prefs.GetInt(StaticKey::PrimaryWeapon, PrimaryWeaponIndex()) ||
           item == prefs.GetInt(StaticKey::SecondaryWeapon, SecondaryWeaponIndex());
}

// ---------------------------------------------------------------- plumbing

void GameInventory::Refresh() { Screen().GameInventoryScreenUI(); }

// Looked up at each use because UpdateUI lives only as long as its menu scene; callers get a
// reference and need no null check.
UpdateUI& GameInventory::Screen() const {
    UpdateUI* ui = UpdateUI::instance(GetEngine());
    if (ui == nullptr) throw std::runtime_error("no UpdateUI holds the inventory screen");
    return *ui;
}
