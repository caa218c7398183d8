// Buying the selected item with cash or medals, and the pop-up that reports the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MenuWorld.h"
#include "profile/StaticKey.h"

namespace {

using testsupport::MenuWorld;

// Makes the choice through the stored preferences instead of list clicks. The item is stored under
// a key of its tab, so each tab keeps its own selection, and both values are needed to name one
// item.
void Select(MenuWorld& menu, int tab, int item) {
    menu.SetPref(StaticKey::LastWeaponTypeSelected, tab);
    menu.SetPref(StaticKey::LastWeaponSelectInInventoryKey(tab), item);
}

// Runs the menu's own buy handler as an input between frames, and expects Input to return true for
// purchases that are refused as well.
void Buy(MenuWorld& menu) {
    EXPECT_TRUE(menu.Input([&] { menu.TheMenu().ItemBuyFromInventory(); }));
}

TEST(InventoryBuying, PaysWithTheItemsCurrencyAndCreditsByStore) {
    struct Case {
        const char* name;
        int tab, item, cash, medals;
        bool bought;
        int cashAfter, medalsAfter, grenadesAfter, healthAfter;
        std::vector<std::string> log;
    };
    // Successful packs add to a starting stock of 5 grenades and 2 health packs: cash grenades
    // give 200 - 50 = 150 cash and 5 + 3 = 8 grenades. A refusal changes no balance or stock. Too
    // few medals also logs a line, while too little cash logs nothing.
    const std::vector<Case> cases = {
        {"cash gun, price equal to the balance", 0, 2, 300, 5, true, 0, 5, 5, 2, {}},
        {"cash gun, one short", 0, 2, 299, 5, false, 299, 5, 5, 2, {}},
        {"medal gun", 0, 1, 200, 3, true, 200, 0, 5, 2, {}},
        {"medal gun, one short", 0, 1, 200, 2, false, 200, 2, 5, 2, {"Medal Is Low"}},
        {"cash grenades", 1, 0, 200, 5, true, 150, 5, 8, 2, {}},
        {"cash grenades, short", 1, 2, 119, 5, false, 119, 5, 5, 2, {}},
        {"cash health packs", 2, 0, 200, 5, true, 160, 5, 5, 3, {}},
        // A medal-priced pack is credited as a cash-priced one is.
        {"medal grenades", 1, 1, 200, 5, true, 200, 3, 10, 2, {}},
        {"medal health packs", 2, 1, 200, 5, true, 200, 4, 5, 4, {}},
        {"medal health packs, short", 2, 1, 200, 0, false, 200, 0, 5, 2, {"Medal Is Low"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps an earlier case's bought mark, stock and open pop-up out
        // of the next one.
        MenuWorld menu;
        menu.FirstRunProfile();
        menu.StartOnInventoryScreen();
        // The balances are set after the first-run profile, which would otherwise overwrite them.
        menu.SetPref(StaticKey::Cash, c.cash);
        menu.SetPref(StaticKey::Medal, c.medals);
        Select(menu, c.tab, c.item);
        // Counted after the setup above, so the difference covers the purchase alone: exactly one
        // durable commit when it succeeds and none when it is refused.
        const int durableBefore = menu.world.Prefs().durableCommits;
        Buy(menu);
        EXPECT_EQ(menu.world.Prefs().durableCommits - durableBefore, c.bought ? 1 : 0)
            << "a purchase is on lasting storage before its pop-up shows";

        // The bought mark is set for packs as well as guns.
        EXPECT_EQ(menu.Pref(StaticKey::ItemBuyStatusKey(c.tab, c.item)), c.bought ? 1 : 0);
        EXPECT_EQ(menu.Pref(StaticKey::Cash), c.cashAfter);
        EXPECT_EQ(menu.Pref(StaticKey::Medal), c.medalsAfter);
        EXPECT_EQ(menu.Pref(StaticKey::Grenade), c.grenadesAfter);
        EXPECT_EQ(menu.Pref(StaticKey::Health), c.healthAfter);
        EXPECT_EQ(menu.Log(), c.log);
        // Exactly one of the two pop-ups may be open, whichever way the purchase went.
        EXPECT_EQ(menu.Shown("/Menu/popUpSuccessfulScreen"), c.bought);
        EXPECT_EQ(menu.Shown("/Menu/popUpFaildScreen"), !c.bought);
        // The pop-up opens over the inventory screen, which is filled again.
        EXPECT_TRUE(menu.Shown("/Menu/inventoryScreen"));
        EXPECT_EQ(menu.Text("InvCashText"), std::to_string(c.cashAfter));
        EXPECT_EQ(menu.Text("InvMedalText"), std::to_string(c.medalsAfter));
        EXPECT_EQ(menu.Text("InvGernadeText"), std::to_string(c.grenadesAfter));
        // The store screen's cash label must follow the new balance too, not just the labels of
        // the inventory screen.
        EXPECT_EQ(menu.Text("StoreCashText"), std::to_string(c.cashAfter));
    }
}

TEST(InventoryBuying, MedalPricedGrenadesAreCreditedTheirAmmo) {
    MenuWorld menu;
    menu.FirstRunProfile();
    menu.StartOnInventoryScreen();
    Select(menu, 1, 1);  // "Bag": 5 grenades for 2 medals
    Buy(menu);
    EXPECT_EQ(menu.Pref(StaticKey::Grenade), 5 + 5);
    Select(menu, 2, 1);  // "Medic": 2 health packs for 1 medal
    // The first pop-up has not been closed at this point, and the second purchase still has to go
    // through.
    Buy(menu);
    EXPECT_EQ(menu.Pref(StaticKey::Health), 2 + 2);
    EXPECT_EQ(menu.Pref(StaticKey::Medal), 5 - 2 - 1);
}

TEST(InventoryBuying, PacksCanBeBoughtAgainAndAgain) {
    MenuWorld menu;
    menu.FirstRunProfile();
    menu.StartOnInventoryScreen();
    Select(menu, 1, 0);
    Buy(menu);
    EXPECT_TRUE(menu.Shown("GunBuyButton")) << "a bought pack still shows the buy button";
    EXPECT_TRUE(menu.Input([&] { menu.TheMenu().BackFromPopUpScreen(); }));
    // The selection is still stored, so the same pack is bought again without another Select.
    Buy(menu);
    EXPECT_EQ(menu.Pref(StaticKey::Grenade), 5 + 3 + 3);
    EXPECT_EQ(menu.Pref(StaticKey::Cash), 200 - 50 - 50);
    EXPECT_EQ(menu.Text("InvGernadeText"), "11");
}

TEST(InventoryBuying, BoughtGunIsEquippedAtOnceInTheSlotOfItsType) {
    MenuWorld menu;
    menu.FirstRunProfile();
    menu.StartOnInventoryScreen();
    // Enough for the gun at index 2, which costs 300; the gun at index 1 is paid from the
    // profile's 5 medals.
    menu.SetPref(StaticKey::Cash, 1000);

    Select(menu, 0, 2);
    Buy(menu);
    EXPECT_EQ(menu.Pref(StaticKey::PrimaryWeapon), 2);
    // The gear preference holds a different number from the gun's place in the list: gun 2 gives 5
    // here, and gun 1 gives 4 below. The secondary gear is still -1 because no secondary gun has
    // been equipped.
    EXPECT_EQ(menu.Pref(StaticKey::GearPrimaryWeapon), 5);
    EXPECT_EQ(menu.Pref(StaticKey::GearSecondaryWeapon), -1);
    EXPECT_TRUE(menu.Shown("GunTypeInfo"));
    EXPECT_EQ(menu.Text("GunTypeInfo/Text"), "Primary");
    // Both numbers in the path follow the gun's index, 2/2 for gun 2 and 0/0 for gun 0; they are
    // not a tab and an item.
    EXPECT_EQ(menu.Text("InventoryContent/2/2/SelectInfo/InfoText"), "Primary");
    EXPECT_FALSE(menu.At("InventoryContent/2/2/BuyInfo").ActiveSelf());
    EXPECT_EQ(menu.Text("InventoryContent/0/0/SelectInfo/InfoText"), "Use") << "the old primary is no longer equipped";

    Select(menu, 0, 1);
    Buy(menu);
    EXPECT_EQ(menu.Pref(StaticKey::SecondaryWeapon), 1);
    EXPECT_EQ(menu.Pref(StaticKey::GearSecondaryWeapon), 4);
    EXPECT_EQ(menu.Pref(StaticKey::PrimaryWeapon), 2) << "the primary slot is left as it was";
    EXPECT_EQ(menu.Pref(StaticKey::GearPrimaryWeapon), 5);
}

TEST(InventoryBuying, WithoutAMenuObjectThePurchaseStandsAndIsLogged) {
    MenuWorld menu;
    menu.FirstRunProfile();
    menu.StartOnInventoryScreen();
    // Renaming the object makes a search for "Menu" by name fail, while the component itself stays
    // usable and can still start the purchase.
    menu.TheMenu().Node().SetName("Menu screens");
    Select(menu, 1, 0);
    Buy(menu);
    // The grenades are credited, 5 + 3 = 8, even though there is nowhere to show the result; only
    // the pop-up is lost.
    EXPECT_EQ(menu.Pref(StaticKey::Grenade), 8);
    EXPECT_EQ(menu.Log(), std::vector<std::string>{"GameInventory: no \"Menu\" object to show the purchase result on"});
}

}  // namespace
