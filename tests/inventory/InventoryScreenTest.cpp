// The inventory screen: its tabs and item entries, the per-tab selection and the detail panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MenuWorld.h"
#include "platform/ui/UiImage.h"
#include "profile/StaticKey.h"

namespace {

using testsupport::MenuWorld;

// A built tab is a holder named with its index around a button renamed to the same index, so tab 1
// is read at StoreContent/1/1. The tint belongs to the inner button, not to the holder. The image
// pointer is used unchecked, so the path must lead to a node with a UiImage.
platform::Color TabTint(MenuWorld& menu, int tab) {
    const std::string index = std::to_string(tab);
    return menu.At("StoreContent/" + index + "/" + index).GetComponent<platform::UiImage>()->color;
}

TEST(InventoryScreen, BuildsOneTabPerStoreAndOneEntryPerGun) {
    MenuWorld menu;
    menu.FirstRunProfile();
    menu.StartOnInventoryScreen();

    // The comparison covers order and count as well as names, so a missing, extra or reordered tab
    // fails here.
    EXPECT_EQ(menu.ChildNames("StoreContent"), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(menu.Text("StoreContent/1/1/Text"), "Garnade");
    EXPECT_EQ(menu.ChildNames("InventoryContent"), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(menu.ChildNames("InventoryContent/1"), std::vector<std::string>{"1"}) << "the entry's button is renamed";
    // Sprite names follow the catalogue helper's pattern of title plus "_sprite", which makes a
    // picture taken from the wrong item visible by name.
    EXPECT_EQ(menu.At("InventoryContent/1/1/ItemIcon").GetComponent<platform::UiImage>()->sprite, "Pistol_sprite");
    EXPECT_EQ(menu.Text("InventoryContent/1/1/Title/Text"), "Pistol");
    EXPECT_EQ(menu.Text("InventoryContent/2/2/BuyInfo/AmountText"), "300");
    // Only the icon of the item's own currency is shown.
    EXPECT_TRUE(menu.At("InventoryContent/0/0/BuyInfo/CashImage").ActiveSelf());
    EXPECT_FALSE(menu.At("InventoryContent/0/0/BuyInfo/MedalImage").ActiveSelf());
    // The pistol costs medals and the AK costs cash, so the two entries must show opposite icons.
    EXPECT_FALSE(menu.At("InventoryContent/1/1/BuyInfo/CashImage").ActiveSelf());
    EXPECT_TRUE(menu.At("InventoryContent/1/1/BuyInfo/MedalImage").ActiveSelf());

    // A new menu scene builds its own lists, once.
    menu.world.LoadScene("City");
    menu.world.LoadScene("Menu");
    // If the lists were filled twice, the names would repeat as 0, 1, 2, 0, 1, 2 and the exact
    // comparisons below would fail.
    menu.world.RunFrames(2);
    EXPECT_EQ(menu.ChildNames("StoreContent"), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(menu.ChildNames("InventoryContent"), (std::vector<std::string>{"0", "1", "2"}));
}

// The first-run profile marks item 0 of store 0 as bought and sets the balances, but stores no
// selected tab or item. The expectations therefore also pin the defaults: tab 0 and its item 0,
// the AK at 100.
TEST(InventoryScreen, FreshProfileShowsTheFirstGunBoughtAndEquipped) {
    MenuWorld menu;
    menu.FirstRunProfile();
    menu.StartOnInventoryScreen();

    EXPECT_EQ(TabTint(menu, 0), testsupport::kActiveTab);
    EXPECT_EQ(TabTint(menu, 1), testsupport::kInactiveTab);
    EXPECT_EQ(TabTint(menu, 2), testsupport::kInactiveTab);
    EXPECT_EQ(menu.Text("InvMedalText"), "5");
    EXPECT_EQ(menu.Text("InvCashText"), "200");
    EXPECT_EQ(menu.Text("InvGernadeText"), "5");
    EXPECT_EQ(menu.Text("InvHealthText"), "2");
    EXPECT_EQ(menu.Text("InvArmorText"), "2");
    EXPECT_EQ(menu.At("MainGunImage").GetComponent<platform::UiImage>()->sprite, "AK_sprite");
    EXPECT_EQ(menu.Text("GunHeading"), "AK");
    EXPECT_EQ(menu.Text("GunTitle"), "AK");
    EXPECT_EQ(menu.Text("GunDescription"), "AK description");
    EXPECT_EQ(menu.Text("GunPriceValue"), "100");
    // The AK is owned, so it cannot be bought, and it is already equipped, so it cannot be used.
    // The badge takes the place of both buttons.
    EXPECT_FALSE(menu.Shown("GunBuyButton"));
    EXPECT_FALSE(menu.Shown("GunUseButton"));
    EXPECT_TRUE(menu.Shown("GunTypeInfo"));
    EXPECT_EQ(menu.Text("GunTypeInfo/Text"), "Primary");
    // Building the screen equips the selected gun.
    EXPECT_EQ(menu.Pref(StaticKey::PrimaryWeapon, -1), 0);
    // The gear key holds the gun's GearWeaponOrderIndex, not its place in the list: the AK is item
    // 0 but has gear index 2.
    EXPECT_EQ(menu.Pref(StaticKey::GearPrimaryWeapon), 2);
    EXPECT_EQ(menu.Pref(StaticKey::GearSecondaryWeapon), -1) << "no secondary gun until one is equipped";
}

// Ownership, the kind of store and the stored loadout together decide which of the buy button, the
// use button and the badge is visible. In the rows below exactly one of the three is expected at a
// time.
TEST(InventoryScreen, DetailPanelButtonsFollowOwnershipStoreAndLoadout) {
    struct Case {
        const char* name;
        int tab, item;
        bool bought;
        int primary, secondary;  // stored loadout
        bool buy, use, badge;
        const char* badgeText;
    };
    // Gun 2 moves through the states step by step: not owned gives buy, owned with loadout 0/1
    // gives use, and owned with loadout 2/1 gives the "Primary" badge. Grenades and health are
    // consumed, so owning them leaves the buy button in place.
    const std::vector<Case> cases = {
        {"gun not bought", 0, 2, false, 0, 1, true, false, false, ""},
        {"gun bought, not equipped", 0, 2, true, 0, 1, false, true, false, ""},
        {"gun bought, equipped primary", 0, 2, true, 2, 1, false, false, true, "Primary"},
        {"gun bought, equipped secondary", 0, 1, true, 0, 1, false, false, true, "Secondary"},
        {"grenades bought stay buyable", 1, 0, true, 0, 1, true, false, false, ""},
        {"health bought stays buyable", 2, 1, true, 0, 1, true, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own world, so preferences written for one row cannot decide the result
        // of the next.
        MenuWorld menu;
        // The screen is built before the row's values are written, because building it equips the
        // selected gun. With the values in place first, the row for an owned but unequipped gun
        // would find gun 2 already equipped.
        menu.StartOnInventoryScreen();
        menu.SetPref(StaticKey::LastWeaponTypeSelected, c.tab);
        menu.SetPref(StaticKey::LastWeaponSelectInInventoryKey(c.tab), c.item);
        menu.SetPref(StaticKey::ItemBuyStatusKey(c.tab, c.item), c.bought ? 1 : 0);
        menu.SetPref(StaticKey::PrimaryWeapon, c.primary);
        menu.SetPref(StaticKey::SecondaryWeapon, c.secondary);
        // Writing preferences does not redraw anything by itself here; this call fills the panel
        // from the values just stored.
        menu.Ui().GameInventoryScreenUI();
        EXPECT_EQ(menu.Shown("GunBuyButton"), c.buy);
        EXPECT_EQ(menu.Shown("GunUseButton"), c.use);
        EXPECT_EQ(menu.Shown("GunTypeInfo"), c.badge);
        // The label is compared only when the badge is visible, so the empty texts in the other
        // rows are placeholders and not expectations.
        if (c.badge) {
            EXPECT_EQ(menu.Text("GunTypeInfo/Text"), c.badgeText);
        }
    }
}

TEST(InventoryScreen, AnyNonZeroOwnershipValueCountsAsBought) {
    MenuWorld menu;
    menu.StartOnInventoryScreen();
    menu.SetPref(StaticKey::LastWeaponSelectInInventoryKey(0), 2);
    // The value 7 tells a test against zero apart from a comparison with 1. No tab is stored, so
    // tab 0 and its item 2 are the ones displayed.
    menu.SetPref(StaticKey::ItemBuyStatusKey(0, 2), 7);
    menu.Ui().GameInventoryScreenUI();
    EXPECT_FALSE(menu.Shown("GunBuyButton"));
}

// The store's name decides whether the picture and texts are filled in, while the price and the
// buttons depend on the selected tab and item.
TEST(InventoryScreen, OnlyTheThreeKnownStoresShowTheItemsPictureAndTexts) {
    testsupport::MenuCatalogue catalogue = testsupport::DefaultCatalogue();
    // Only the name changes. The tab keeps index 1 and its items, so it can still be selected and
    // its first item's price of 50 still appears.
    catalogue.stores[1].storeName = "garnade";  // letter case counts
    MenuWorld menu(catalogue);
    menu.StartOnInventoryScreen();
    menu.Click("StoreContent/1/1");
    EXPECT_EQ(menu.Text("GunTitle"), "AK") << "the gun tab's texts are kept";
    EXPECT_EQ(menu.At("MainGunImage").GetComponent<platform::UiImage>()->sprite, "AK_sprite");
    EXPECT_EQ(menu.Text("GunPriceValue"), "50") << "the price still follows the tab";
    EXPECT_TRUE(menu.Shown("GunBuyButton"));
    // Moving on to a store with a known name shows that the kept texts are replaced again and do
    // not stick.
    menu.Click("StoreContent/2/2");
    EXPECT_EQ(menu.Text("GunHeading"), "Kit");
    EXPECT_EQ(menu.Text("GunDescription"), "Kit description");
}

// The selected item is stored under a key for each tab, and the same entry nodes serve whichever
// tab is selected. The clicks go back and forth to show that one tab's choice does not overwrite
// another's.
TEST(InventoryScreen, TabClickSelectsTheTabAndEachTabKeepsItsOwnItem) {
    MenuWorld menu;
    menu.FirstRunProfile();
    menu.StartOnInventoryScreen();
    // The sound id is taken before the first click and later compared only for being different, so
    // its actual value does not matter.
    const int clicksBefore = menu.LastClick();

    // With tab 0 selected, this click stores 2 under tab 0's key. The sniper is not owned, and the
    // equipped gun stays 0.
    menu.Click("InventoryContent/2/2");
    EXPECT_EQ(menu.Pref(StaticKey::LastWeaponSelectInInventoryKey(0)), 2);
    EXPECT_EQ(menu.Text("GunTitle"), "Sniper");
    EXPECT_EQ(menu.Pref(StaticKey::PrimaryWeapon), 0) << "selecting does not equip";

    menu.Click("StoreContent/1/1");
    EXPECT_NE(menu.LastClick(), clicksBefore) << "tab and entry clicks play the click";
    EXPECT_EQ(menu.Pref(StaticKey::LastWeaponTypeSelected), 1);
    EXPECT_EQ(TabTint(menu, 0), testsupport::kInactiveTab);
    EXPECT_EQ(TabTint(menu, 1), testsupport::kActiveTab);
    EXPECT_EQ(menu.Text("GunTitle"), "Grenades") << "tab 1 shows its own first item";
    // This is the same list position that meant the pistol under tab 0; under tab 1 it selects the
    // bag.
    menu.Click("InventoryContent/1/1");
    EXPECT_EQ(menu.Text("GunTitle"), "Bag");

    // By now tab 0 holds item 2 and tab 1 holds item 1, so returning to either must restore the
    // sniper or the bag.
    menu.Click("StoreContent/0/0");
    EXPECT_EQ(menu.Text("GunTitle"), "Sniper") << "tab 0 remembers its item";
    menu.Click("StoreContent/0/0");
    EXPECT_EQ(menu.Text("GunTitle"), "Sniper") << "the selected tab can be clicked again";
    menu.Click("StoreContent/1/1");
    EXPECT_EQ(menu.Text("GunTitle"), "Bag");
    EXPECT_TRUE(menu.Log().empty());
}

// The handlers learn which entry was pressed from the button's name, so the name must be a
// complete, non-negative number that fits the index type.
TEST(InventoryScreen, PressedNameThatIsNoListIndexIsLoggedAndChangesNothing) {
    struct Case {
        const char* name;
        const char* path;
        const char* handler;
    };
    // The rows cover letters, a negative number, an empty name, a trailing space after a valid
    // digit and a value too large for a 32-bit int.
    const std::vector<Case> cases = {
        {"Gun", "StoreContent/1/1", "GameInventory.StoreButtonClicked"},
        {"-1", "StoreContent/1/1", "GameInventory.StoreButtonClicked"},
        {"", "InventoryContent/2/2", "GameInventory.JustUpdateWeaponStatus"},
        {"2 ", "InventoryContent/2/2", "GameInventory.JustUpdateWeaponStatus"},
        {"99999999999", "InventoryContent/2/2", "GameInventory.JustUpdateWeaponStatus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld menu;
        menu.StartOnInventoryScreen();
        platform::SceneNode& button = menu.At(c.path);
        button.SetName(c.name);
        // The node itself is clicked, because after the rename the path in the row no longer leads
        // to it.
        menu.Click(button);
        // Comparing the whole log allows exactly one line. The name is quoted unchanged, which
        // keeps an empty name or a trailing space readable.
        EXPECT_EQ(menu.Log(), std::vector<std::string>{std::string(c.handler) + ": the pressed button \"" + c.name +
                                                       "\" is not named with a list index"});
        // A default of -1 separates a key that was never written from a stored index of 0.
        EXPECT_EQ(menu.Pref(StaticKey::LastWeaponTypeSelected, -1), -1);
        EXPECT_EQ(menu.Pref(StaticKey::LastWeaponSelectInInventoryKey(0), -1), -1);
    }
}

TEST(InventoryScreen, EntryBeyondTheSelectedTabsItemsIsRefused) {
    testsupport::MenuCatalogue catalogue = testsupport::DefaultCatalogue();
    // Entries are built one per gun, so three remain although store 2 now has one item. Entry 2
    // then has a well-formed name but lies beyond the end of this store's list.
    catalogue.stores[2].allInventroyInformation.resize(1);
    MenuWorld menu(catalogue);
    menu.StartOnInventoryScreen();
    menu.Click("StoreContent/2/2");
    menu.Click("InventoryContent/2/2");
    EXPECT_EQ(menu.Log(), std::vector<std::string>{"GameInventory.JustUpdateWeaponStatus: store 2 has no item 2"});
    // The refusal comes before anything is stored, so the tab stays on item 0, the kit.
    EXPECT_EQ(menu.Pref(StaticKey::LastWeaponSelectInInventoryKey(2), -1), -1);
    EXPECT_EQ(menu.Text("GunTitle"), "Kit");
}

TEST(InventoryScreen, StoreScreenShowsMedalsAndCash) {
    MenuWorld menu;
    menu.StartOnInventoryScreen();
    menu.SetPref(StaticKey::Medal, 7);
    // A negative balance is shown with its sign and is not raised to zero.
    menu.SetPref(StaticKey::Cash, -30);
    menu.Ui().GameStoreScreenUI();
    EXPECT_EQ(menu.Text("StoreMedalText"), "7");
    EXPECT_EQ(menu.Text("StoreCashText"), "-30");
}

}  // namespace
