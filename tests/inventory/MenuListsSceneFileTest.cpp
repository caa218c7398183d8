// The inventory, story and quest menus as a scene file names them: every designer field and
// handler by its name, the list templates by name, and the lists built from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/CatalogueTypes.h"
#include "frontend/FrontendTypes.h"
#include "frontend/UpdateUI.h"
#include "inventory/GameInventory.h"
#include "inventory/InventoryTypes.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneFileSource.h"
#include "platform/content/WidgetTypes.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "profile/ProfileTypes.h"
#include "profile/StaticKey.h"
#include "quests/GameQuests.h"
#include "quests/QuestsTypes.h"
#include "story/StoryTypes.h"
#include "support/ContentFolder.h"
#include "support/GameWorld.h"

namespace {

// A scene file names its components by text, so the types used in a scene must be registered
// before it is read. Both tests build the registry here, which keeps the set used for loading and
// the set checked for handlers the same.
platform::ComponentRegistry MenuRegistry() {
    platform::ComponentRegistry registry;
    platform::RegisterWidgetTypes(registry);
    RegisterCatalogueTypes(registry);
    RegisterProfileTypes(registry);
    RegisterFrontendTypes(registry);
    RegisterInventoryTypes(registry);
    RegisterStoryTypes(registry);
    RegisterQuestsTypes(registry);
    return registry;
}

// Templates are referred to by their key, not by the name of their root: storyRef says
// "StoryEntry" while that root is called "Story". Object references are paths below the
// component's own node, as in "ClaimReward/Count" under UpdateUI. Click handlers are written as
// type and method, and colours appear both as four bytes and as four fractions. Tabs, Items and
// the other list nodes have no children here, so whatever the test finds under them was built at
// run time.
constexpr const char* kMenu = R"({
 "templates": {
  "Tab": {"name": "Tab", "children": [
    {"name": "StoreBtn", "components": {"UiImage": {}, "UiButton": {}}, "children": [
      {"name": "Text", "components": {"UiText": {}}}]}]},
  "Entry": {"name": "Entry", "children": [
    {"name": "Inventory", "components": {"UiImage": {}, "UiButton": {}}, "children": [
      {"name": "ItemIcon", "components": {"UiImage": {}}},
      {"name": "Title", "children": [{"name": "Text", "components": {"UiText": {}}}]},
      {"name": "BuyInfo", "children": [
        {"name": "AmountText", "components": {"UiText": {}}},
        {"name": "CashImage", "active": false}, {"name": "MedalImage", "active": false}]},
      {"name": "SelectInfo", "children": [{"name": "InfoText", "components": {"UiText": {}}}]}]}]},
  "StoryEntry": {"name": "Story", "children": [
    {"name": "StoryBtn", "components": {"UiImage": {}, "UiButton": {}}, "children": [
      {"name": "Text", "components": {"UiText": {}}}]}]},
  "LevelEntry": {"name": "Level entry", "children": [
    {"name": "Level", "components": {"UiButton": {}}, "children": [
      {"name": "LevelTitle", "components": {"UiText": {}}},
      {"name": "LevelDescription", "components": {"UiText": {}}},
      {"name": "LockIcon"},
      {"name": "Stars", "children": [
        {"name": "Star", "components": {"UiImage": {"color": [0.2, 0.2, 0.2, 1]}}},
        {"name": "Star", "components": {"UiImage": {"color": [0.2, 0.2, 0.2, 1]}}},
        {"name": "Star", "components": {"UiImage": {"color": [0.2, 0.2, 0.2, 1]}}}]}]}]},
  "QuestEntry": {"name": "Quest", "children": [
    {"name": "BG", "children": [
      {"name": "ClaimBtn", "components": {"UiButton": {"interactable": false}}, "children": [
        {"name": "ClaimBtnText", "components": {"UiText": {}}}]},
      {"name": "QuestDescription", "components": {"UiText": {}}}]},
    {"name": "MedalReward", "components": {"UiText": {}}}]}
 },
 "objects": [
  {"name": "Catalogue", "components": {"GameData": {"allStoryInformation": [
     {"storyName": "City", "storyImage": "city", "allLevelInformation": [
       {"levelTitle": "Docks", "levelDescription": "Clear the docks"},
       {"levelTitle": "Tower", "levelDescription": "Take the tower"}]}]}}},
  {"name": "Stores", "components": {"StoreData": {"allStoreInformation": [
     {"storeName": "Guns", "allInventroyInformation": [
       {"inventoryTitle": "AK", "inventoryPrice": 100, "buyingType": "Cash", "gunType": "Primary", "GearWeaponOrderIndex": 2},
       {"inventoryTitle": "Pistol", "inventoryPrice": 3, "buyingType": "Medal", "gunType": "Secondary", "GearWeaponOrderIndex": 4}]},
     {"storeName": "Garnade", "allInventroyInformation": [
       {"inventoryTitle": "Pack", "inventoryPrice": 2, "inventoryAmmo": 5, "buyingType": "Medal"},
       {"inventoryTitle": "Crate", "inventoryPrice": 50, "inventoryAmmo": 3, "buyingType": "Cash"}]}]}}},
  {"name": "GameEconomy", "components": {"GameEconomy": {}}},
  {"name": "UpdateUI", "components": {"UpdateUI": {
     "menuClaimReward": "ClaimReward", "menuClaimRewardText": "ClaimReward/Count",
     "storeContent": "Tabs", "storeBtnRef": "Tab",
     "storeBtnActiveColor": {"rgba8": [255, 204, 0, 255]}, "storeBtnDeactiveColor": [0.4, 0.4, 0.4, 1],
     "invMedalText": "Medal", "invCashText": "Cash", "invGernadeText": "Grenades", "invHealthText": "Health",
     "invArmorText": "Armor", "inventoryContent": "Items", "inventoryRef": "Entry",
     "mainGunImage": "Picture", "gunHeading": "Heading", "gunTitle": "Title", "gunDescription": "Description",
     "gunPriceValue": "Price", "gunBuyButton": "Buy", "gunUseButton": "Use", "gunTypeInfo": "Badge",
     "storeMedalText": "StoreMedal", "storeCashText": "StoreCash",
     "storyContent": "StoryList", "storyRef": "StoryEntry", "storyNormalImage": "story_off",
     "storySelecedImage": "story_on", "levelContent": "LevelList", "levelRef": "LevelEntry",
     "starColor": {"rgba8": [255, 0, 0, 255]}, "levelName": "LevelName", "levelDescription": "LevelText",
     "levelImage": "LevelPicture", "levelPlayButton": "Play",
     "questContent": "QuestList", "questRef": "QuestEntry", "questMedalText": "QuestMedal", "questCashText": "QuestCash"}},
   "children": [
     {"name": "ClaimReward", "children": [{"name": "Count", "components": {"UiText": {}}}]},
     {"name": "Tabs"}, {"name": "Items"}, {"name": "StoryList"}, {"name": "LevelList"}, {"name": "QuestList"},
     {"name": "Medal", "components": {"UiText": {}}}, {"name": "Cash", "components": {"UiText": {}}},
     {"name": "Grenades", "components": {"UiText": {}}}, {"name": "Health", "components": {"UiText": {}}},
     {"name": "Armor", "components": {"UiText": {}}}, {"name": "Picture", "components": {"UiImage": {}}},
     {"name": "Heading", "components": {"UiText": {}}}, {"name": "Title", "components": {"UiText": {}}},
     {"name": "Description", "components": {"UiText": {}}}, {"name": "Price", "components": {"UiText": {}}},
     {"name": "Buy", "components": {"UiButton": {"onClick": ["Menu.ItemBuyFromInventory"]}}},
     {"name": "Use", "components": {"UiButton": {"onClick": ["Menu.ItemUseFromInventory"]}}},
     {"name": "Badge", "children": [{"name": "Text", "components": {"UiText": {}}}]},
     {"name": "StoreMedal", "components": {"UiText": {}}}, {"name": "StoreCash", "components": {"UiText": {}}},
     {"name": "LevelName", "components": {"UiText": {}}}, {"name": "LevelText", "components": {"UiText": {}}},
     {"name": "LevelPicture", "components": {"UiImage": {}}}, {"name": "Play", "components": {"UiButton": {}}},
     {"name": "QuestMedal", "components": {"UiText": {}}}, {"name": "QuestCash", "components": {"UiText": {}}},
     {"name": "Next", "components": {"UiButton": {"onClick": ["GameInventory.NextInventoryWeapon"]}}}]},
  {"name": "Menu", "components": {"Menu": {"inventoryScreen": "Inventory", "popUpSuccessfulScreen": "Bought",
     "popUpFaildScreen": "Failed"}},
   "children": [{"name": "Inventory"}, {"name": "Bought", "active": false}, {"name": "Failed", "active": false}]},
  {"name": "GameInventory", "components": {"GameInventory": {"allInventoryInformation": [
     {"inventoryTitle": "AK", "gunType": "Primary", "GearWeaponOrderIndex": 2},
     {"inventoryTitle": "Pistol", "gunType": "Secondary", "GearWeaponOrderIndex": 4}]}}},
  {"name": "GameStoryAndLevel", "components": {"GameStoryAndLevel": {}}},
  {"name": "GameQuests", "components": {"GameQuests": {"allQuestsInformation": [
     {"questsDescription": "Kill 10", "target": 10, "questType": "Kill", "reward": 3}]}}}
 ]})";

// The test follows one scene from file to behaviour: it loads the text, checks the lists built
// from it, buys an item through the scene's own buttons, and reads fields back by name. A misspelt
// field, template or handler name would break one of these steps.
TEST(MenuListsSceneFile, FieldsTemplatesAndHandlersAreBoundByName) {
    const platform::ComponentRegistry registry = MenuRegistry();
    testsupport::ContentFolder folder;
    // The folder receives both the build list and the scene before the source is opened on it and
    // before the world starts.
    folder.WriteBuildList({"Menu"});
    folder.WriteScene("Menu", kMenu);
    platform::SceneFileSource source(folder.Path(), registry);
    testsupport::GameWorld world;
    // The loader is given a pointer, so the source must outlive its use. It is declared before the
    // world and is therefore destroyed after it.
    world.Engine().Loader().SetSource(&source);
    // The profile is written before the start so that the first build already sees it: 5 medals to
    // spend, the AK owned, and 10 kills, which is exactly the target of the "Kill 10" quest.
    world.Prefs().SetInt(StaticKey::Medal, 5);
    world.Prefs().SetInt(StaticKey::ItemBuyStatusKey(0, 0), 1);
    world.Prefs().SetInt(StaticKey::TotalEnemyKillShot, 10);
    world.Start();
    // The lists and panels are checked only after the first frame, when they have been filled.
    world.RunFrames(1);

    platform::Engine& engine = world.Engine();
    // The path must lead to an existing node with a UiText, as neither pointer is checked. The
    // text is returned as a copy, so a later redraw cannot change a value already read.
    auto text = [&](const char* path) { return engine.FindByPath(path)->GetComponent<platform::UiText>()->text; };
    // The index appears twice because both the copied template root and the button inside it are
    // named after the entry. This is also why StoreBtn and Inventory from the templates do not
    // occur in these paths.
    EXPECT_EQ(text("/UpdateUI/Tabs/1/1/Text"), "Garnade");
    EXPECT_EQ(text("/UpdateUI/Items/1/1/Title/Text"), "Pistol");
    EXPECT_EQ(text("/UpdateUI/StoryList/0/0/Text"), "City");
    // The space at the front is part of the expected label. Entry 1 is the second level of the
    // story, the tower.
    EXPECT_EQ(text("/UpdateUI/LevelList/1/1/LevelTitle"), " Level - Tower");
    EXPECT_EQ(text("/UpdateUI/LevelName"), "Docks / 10");
    // The claim button is renamed to the quest's index but stays below BG, while the reward text
    // sits directly under the entry. With 10 kills against a target of 10 the quest can be
    // claimed, so reaching the target is enough.
    EXPECT_EQ(text("/UpdateUI/QuestList/0/BG/0/ClaimBtnText"), "Claim");
    EXPECT_EQ(text("/UpdateUI/QuestList/0/MedalReward"), "3");
    // The AK is owned and was equipped while the screen was built, so the badge shows its slot.
    EXPECT_EQ(text("/UpdateUI/Badge/Text"), "Primary");
    // The active colour was given as bytes in the file and must arrive on the selected tab as the
    // same colour.
    EXPECT_EQ(engine.FindByPath("/UpdateUI/Tabs/0/0")->GetComponent<platform::UiImage>()->color,
              platform::Color::FromBytes(255, 204, 0, 255));

    // A medal-priced grenade pack through the scene's own buy button.
    engine.FindByPath("/UpdateUI/Tabs/1/1")->GetComponent<platform::UiButton>()->Click();
    // The input is ended after the tab click, so the purchase below is a separate input and acts
    // on the tab that is now selected.
    engine.EndInput();
    engine.FindByPath("/UpdateUI/Buy")->GetComponent<platform::UiButton>()->Click();
    engine.EndInput();
    // No grenades were stored before, so 0 + 5 gives 5, and the price leaves 5 - 2 = 3 medals.
    EXPECT_EQ(world.Prefs().GetInt(StaticKey::Grenade), 5);
    EXPECT_EQ(world.Prefs().GetInt(StaticKey::Medal), 3);
    // The pop-up is inactive in the scene file, so finding it active shows that the purchase
    // opened it.
    EXPECT_TRUE(engine.FindByPath("/Menu/Bought")->ActiveSelf());
    // The counter on the screen must follow the stored amount without the test asking for a
    // redraw.
    EXPECT_EQ(text("/UpdateUI/Grenades"), "5");
    // Stepping forward stays within the selected tab: from item 0, the pack, to item 1, the crate,
    // and not to a gun.
    engine.FindByPath("/UpdateUI/Next")->GetComponent<platform::UiButton>()->Click();
    EXPECT_EQ(text("/UpdateUI/Title"), "Crate");

    // Fields read back by name, as the console reads them.
    const platform::ComponentTypeInfo& ui = *registry.FindComponent("UpdateUI");
    const UpdateUI& filler = *UpdateUI::instance(world.Engine());
    // An unknown field yields a readable text in place of a null access, so the failed comparison
    // names the field that is missing.
    auto describe = [&](const char* field) {
        const platform::FieldInfo* info = ui.FindField(field);
        return info == nullptr ? std::string("no field ") + field : info->describe(&filler, registry);
    };
    // A template reads back as the key it was given in the file.
    EXPECT_EQ(describe("inventoryRef"), "Entry");
    // The file says only "LevelList", but a bound object reads back as its full path from the
    // scene root, which proves that the reference was resolved to a node.
    EXPECT_EQ(describe("levelContent"), "/UpdateUI/LevelList");
    EXPECT_EQ(describe("storySelecedImage"), "story_on");
    EXPECT_EQ(describe("questContent"), "/UpdateUI/QuestList");
}

// Scene files reach these methods only through text, so renaming one in the code without its
// registration would go unnoticed by the compiler. Most of them are not used by the scene above,
// which is why they are looked up here directly.
TEST(MenuListsSceneFile, EveryHandlerIsRegisteredUnderItsName) {
    const platform::ComponentRegistry registry = MenuRegistry();
    // The names are spelled letter for letter as a scene file has to write them, including
    // "GameStoryAndLevleScreenUI".
    const std::vector<std::pair<const char*, std::vector<const char*>>> methods = {
        {"GameInventory",
         {"StoreButtonClicked", "ItemBuyFromInventory", "ItemUseFromInventory", "NextInventoryWeapon",
          "PreviousInventoryWeapon", "UpdateSecondaryPrimaryUse"}},
        {"GameStoryAndLevel", {"StoryButtonClicked", "LevelButtonClicked"}},
        {"GameQuests", {"QuestCompleted", "RewardUser"}},
        {"UpdateUI", {"GameInventoryScreenUI", "GameStoreScreenUI", "GameStoryAndLevleScreenUI", "GameQuestScreenUI"}},
    };
    for (const auto& [type, names] : methods) {
        const platform::ComponentTypeInfo* info = registry.FindComponent(type);
        // This check must stop the test, because the lines below use the pointer.
        ASSERT_NE(info, nullptr) << type;
        // A handler named by its type alone carries no object, so the type has to offer its live
        // instance for the call to reach.
        EXPECT_TRUE(info->liveInstance) << type << " is reached through its instance";
        // A missing method does not stop the loop, so one run reports all the missing names
        // together with their type.
        for (const char* name : names) EXPECT_NE(info->FindMethod(name), nullptr) << type << "." << name;
    }
    // The kind of argument is registered along with the method; RewardUser takes a number, which a
    // scene file has to supply in that form.
    EXPECT_EQ(registry.FindComponent("GameQuests")->FindMethod("RewardUser")->arg, platform::ArgKind::Number);
}

}  // namespace
