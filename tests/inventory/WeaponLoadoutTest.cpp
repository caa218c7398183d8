// Choosing, stepping and equipping the primary and secondary guns.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/MenuWorld.h"
#include "profile/StaticKey.h"

namespace {

using InventoryGame::buyingType;
using InventoryGame::gunType;
using testsupport::Item;
using testsupport::MenuWorld;

// Each case builds its own world, so no selection carries over from one to the next. Every tab
// used holds three items: next from 2 gives 0 and previous from 0 gives 2. The two int-limit rows
// stand for a stored index far outside the list, where adding or subtracting 1 directly would
// overflow; stepping must still land on 0 or 2.
TEST(WeaponLoadout, SteppingWrapsAtBothEndsAndNeverEquips) {
    struct Case {
        const char* name;
        int tab, start;
        bool next;
        int expected;
    };
    const std::vector<Case> cases = {
        {"next", 0, 0, true, 1},
        {"next after the last", 0, 2, true, 0},
        {"previous", 1, 2, false, 1},
        {"previous before the first", 1, 0, false, 2},
        {"next from a stored index at the int limit", 2, INT_MAX, true, 0},
        {"previous from a stored index at the int limit", 2, INT_MIN, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld menu;
        menu.FirstRunProfile();
        menu.StartOnInventoryScreen();
        menu.SetPref(StaticKey::LastWeaponTypeSelected, c.tab);
        menu.SetPref(StaticKey::LastWeaponSelectInInventoryKey(c.tab), c.start);
        // The setup above writes the same kind of keys, so the record is emptied here; otherwise
        // the exact comparison below would also see the two SetPref calls.
        menu.world.Prefs().ClearWrites();
        const int click = menu.LastClick();
        EXPECT_TRUE(menu.Input([&] {
            if (c.next) {
                menu.Inventory().NextInventoryWeapon();
            } else {
                menu.Inventory().PreviousInventoryWeapon();
            }
        }));
        EXPECT_EQ(menu.Pref(StaticKey::LastWeaponSelectInInventoryKey(c.tab)), c.expected);
        // The whole list of writes is compared, not just one key, so an extra write to a weapon or
        // gear key fails the case even if its value happens to be unchanged.
        EXPECT_EQ(menu.world.Prefs().Writes(),
                  (std::vector<testsupport::PrefsWrite>{{StaticKey::LastWeaponSelectInInventoryKey(c.tab), c.expected}}))
            << "only the selection is written: nothing is equipped";
        EXPECT_EQ(menu.LastClick(), click) << "the menu plays the click, not the stepping";
        // The price on screen must already belong to the item stepped to, which shows that
        // stepping refreshes the screen as well as storing the index.
        EXPECT_EQ(menu.Text("GunPriceValue"),
                  std::to_string(menu.catalogue.stores[c.tab].allInventroyInformation[c.expected].inventoryPrice));
    }
}

// With one item both directions wrap back to index 0. With none there is no index to wrap to, so
// the step has to leave the stored selection alone and report the tab in the log instead of
// throwing.
TEST(WeaponLoadout, SteppingInAOneItemTabStaysOnItAndAnEmptyTabIsRefused) {
    testsupport::MenuCatalogue catalogue = testsupport::DefaultCatalogue();
    catalogue.stores[1].allInventroyInformation.resize(1);
    catalogue.stores[2].allInventroyInformation.clear();
    MenuWorld menu(catalogue);
    menu.StartOnInventoryScreen();
    menu.SetPref(StaticKey::LastWeaponTypeSelected, 1);
    EXPECT_TRUE(menu.Input([&] { menu.Inventory().NextInventoryWeapon(); }));
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(menu.Pref(StaticKey::LastWeaponSelectInInventoryKey(1), -1), 0);
    EXPECT_TRUE(menu.Input([&] { menu.Inventory().PreviousInventoryWeapon(); }));
    EXPECT_EQ(menu.Pref(StaticKey::LastWeaponSelectInInventoryKey(1), -1), 0);

    menu.SetPref(StaticKey::LastWeaponTypeSelected, 2);
    EXPECT_TRUE(menu.Input([&] { menu.Inventory().PreviousInventoryWeapon(); }));
    // The fallback is -7 rather than -1 because -1 is what wrapping to the last of zero items
    // would store; only an untouched key can give -7.
    EXPECT_EQ(menu.Pref(StaticKey::LastWeaponSelectInInventoryKey(2), -7), -7) << "no index -1 is stored";
    EXPECT_EQ(menu.Log(), std::vector<std::string>{"GameInventory.PreviousInventoryWeapon: store 2 has no items"});
}

// Equipping writes two keys for the gun's slot: its index in the list and its gear index. The
// other slot's pair must stay as it was, which is checked once in each direction.
TEST(WeaponLoadout, UseButtonEquipsOneSlotAndLeavesTheOther) {
    MenuWorld menu;
    menu.FirstRunProfile();
    menu.SetPref(StaticKey::ItemBuyStatusKey(0, 1), 1);
    menu.SetPref(StaticKey::ItemBuyStatusKey(0, 2), 1);
    menu.StartOnInventoryScreen();
    EXPECT_EQ(menu.Text("InventoryContent/1/1/SelectInfo/InfoText"), "Secondary")
        << "the first secondary gun counts as equipped until one is";

    menu.Click("InventoryContent/2/2");
    EXPECT_TRUE(menu.Shown("GunUseButton"));
    EXPECT_TRUE(menu.Input([&] { menu.TheMenu().ItemUseFromInventory(); }));
    // Item 2 carries gear index 5, so the two keys differ and a mix-up between them would show.
    EXPECT_EQ(menu.Pref(StaticKey::PrimaryWeapon), 2);
    EXPECT_EQ(menu.Pref(StaticKey::GearPrimaryWeapon), 5);
    // Reading back the fallback -9 proves that the secondary index has not been written, although
    // item 1 is already badged as the default secondary. The gear key differs: its -1 is a stored
    // value, as the fallback there is 0.
    EXPECT_EQ(menu.Pref(StaticKey::SecondaryWeapon, -9), -9);
    EXPECT_EQ(menu.Pref(StaticKey::GearSecondaryWeapon), -1) << "still no secondary gun";
    EXPECT_FALSE(menu.Shown("GunUseButton"));
    EXPECT_EQ(menu.Text("GunTypeInfo/Text"), "Primary");

    // Item 1 goes to the secondary slot, with gear index 4, while the primary pair keeps the 2 and
    // 5 from the first half.
    menu.Click("InventoryContent/1/1");
    EXPECT_TRUE(menu.Input([&] { menu.TheMenu().ItemUseFromInventory(); }));
    EXPECT_EQ(menu.Pref(StaticKey::SecondaryWeapon), 1);
    EXPECT_EQ(menu.Pref(StaticKey::GearSecondaryWeapon), 4);
    EXPECT_EQ(menu.Pref(StaticKey::PrimaryWeapon), 2);
    EXPECT_EQ(menu.Pref(StaticKey::GearPrimaryWeapon), 5);

    // Badges: not bought shows its price, bought shows "Use" or the slot it is equipped in.
    EXPECT_TRUE(menu.At("InventoryContent/0/0/SelectInfo").ActiveSelf());
    EXPECT_FALSE(menu.At("InventoryContent/0/0/BuyInfo").ActiveSelf());
    EXPECT_EQ(menu.Text("InventoryContent/0/0/SelectInfo/InfoText"), "Use");
    EXPECT_EQ(menu.Text("InventoryContent/1/1/SelectInfo/InfoText"), "Secondary");
    EXPECT_EQ(menu.Text("InventoryContent/2/2/SelectInfo/InfoText"), "Primary");
}

// Ownership is stored per tab and item, so the badges must be looked up with the selected tab.
// Reading tab 0 by mistake would turn both answers round: after the first run its item 0 is owned
// and its item 2 is not, while here tab 1 owns only item 2.
TEST(WeaponLoadout, BadgesFollowTheSelectedTabsOwnership) {
    MenuWorld menu;
    menu.FirstRunProfile();
    menu.SetPref(StaticKey::ItemBuyStatusKey(1, 2), 1);
    menu.StartOnInventoryScreen();
    menu.Click("StoreContent/1/1");
    EXPECT_TRUE(menu.Input([&] { menu.Inventory().UpdateSecondaryPrimaryUse(); }));
    EXPECT_TRUE(menu.At("InventoryContent/0/0/BuyInfo").ActiveSelf()) << "grenade item 0 is not bought";
    EXPECT_FALSE(menu.At("InventoryContent/0/0/SelectInfo").ActiveSelf());
    EXPECT_TRUE(menu.At("InventoryContent/2/2/SelectInfo").ActiveSelf());
    EXPECT_EQ(menu.Text("InventoryContent/2/2/SelectInfo/InfoText"), "Use");
}

TEST(WeaponLoadout, DefaultIndexesAreTheFirstGunOfEachSlot) {
    struct Case {
        const char* name;
        std::vector<gunType> slots;
        int primary, secondary;
    };
    // The second row has two secondary guns before the primary, so it tells the first match (0)
    // from the last (1). A slot without a gun yields 0, the same value as a real match at 0, and
    // so does an empty list, where 0 is not a valid index; callers can't tell these apart from the
    // result.
    const std::vector<Case> cases = {
        {"primary first", {gunType::Primary, gunType::Secondary}, 0, 1},
        {"secondary first", {gunType::Secondary, gunType::Secondary, gunType::Primary}, 2, 0},
        {"no secondary", {gunType::Primary, gunType::Primary}, 0, 0},
        {"no guns", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameInventory inventory;
        for (gunType slot : c.slots) inventory.allInventoryInformation.push_back(Item("gun", 1, buyingType::Cash, 0, slot));
        EXPECT_EQ(inventory.PrimaryWeaponIndex(), c.primary);
        EXPECT_EQ(inventory.SecondaryWeaponIndex(), c.secondary);
    }
}

TEST(WeaponLoadout, WithoutASecondaryGunItemZeroAlwaysCountsAsEquipped) {
    testsupport::MenuCatalogue catalogue = testsupport::DefaultCatalogue();
    catalogue.guns[1].gunType = gunType::Primary;
    // The store tab and the guns list describe the same items, so the changed slot is copied
    // across to keep both in step.
    catalogue.stores[0].allInventroyInformation = catalogue.guns;
    MenuWorld menu(catalogue);
    menu.FirstRunProfile();
    menu.SetPref(StaticKey::ItemBuyStatusKey(0, 2), 1);
    menu.SetPref(StaticKey::LastWeaponSelectInInventoryKey(0), 2);
    menu.StartOnInventoryScreen();  // equips gun 2 as the primary
    EXPECT_EQ(menu.Pref(StaticKey::PrimaryWeapon), 2);
    menu.Click("InventoryContent/0/0");
    EXPECT_TRUE(menu.Shown("GunTypeInfo")) << "secondary default index 0 names item 0";
    // Gun 2 is the equipped primary, yet item 0 offers no Use button, because it matches the
    // secondary fallback of 0. The label comes out as "Primary" since that is the item's own slot.
    EXPECT_FALSE(menu.Shown("GunUseButton"));
    EXPECT_EQ(menu.Text("GunTypeInfo/Text"), "Primary");
    EXPECT_EQ(menu.Text("InventoryContent/0/0/SelectInfo/InfoText"), "Primary");
}

TEST(WeaponLoadout, GunLookupIsCheckedAtBothEnds) {
    GameInventory inventory;
    inventory.allInventoryInformation = {Item("only", 1, buyingType::Cash)};
    EXPECT_EQ(inventory.getSelectedInventoryInformation(0).inventoryTitle, "only");
    // With one gun, 1 is the first index past the end and -1 the nearest one below the start. The
    // result is cast to void because only the exception matters.
    EXPECT_THROW((void)inventory.getSelectedInventoryInformation(1), std::out_of_range);
    EXPECT_THROW((void)inventory.getSelectedInventoryInformation(-1), std::out_of_range);
}

}  // namespace

namespace {

// The screen build equips the selected gun; an unbought one used to go along for free.
TEST(WeaponLoadout, ReopeningTheMenuNeverEquipsAGunThatIsNotBought) {
    MenuWorld menu;
    menu.FirstRunProfile();
    menu.SetPref(StaticKey::LastWeaponTypeSelected, 0);
    // Gun 2 is the stored selection but its buy status is not set, so building the screen meets a
    // selected gun that the player doesn't own.
    menu.SetPref(StaticKey::LastWeaponSelectInInventoryKey(0), 2);
    menu.StartOnInventoryScreen();
    EXPECT_EQ(menu.Pref(StaticKey::GearPrimaryWeapon), 2) << "the starting gun stays in hand";
    EXPECT_EQ(menu.Pref(StaticKey::PrimaryWeapon, -9), -9);
    EXPECT_EQ(menu.Pref(StaticKey::GearSecondaryWeapon), -1);

    menu.SetPref(StaticKey::ItemBuyStatusKey(0, 2), 1);
    // The selection is unchanged and only the buy status differs from the first half, so ownership
    // alone decides whether this call equips the gun.
    EXPECT_TRUE(menu.Input([&] { menu.Inventory().UpdateSecondaryPrimaryUse(); }));
    EXPECT_EQ(menu.Pref(StaticKey::PrimaryWeapon), 2) << "once bought, the same selection equips it";
    EXPECT_EQ(menu.Pref(StaticKey::GearPrimaryWeapon), 5);
}

}  // namespace
