#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/InventoryInformation.h"
#include "catalogue/QuestsInformation.h"
#include "catalogue/StoreInformation.h"
#include "catalogue/StoryInformation.h"
#include "frontend/Menu.h"
#include "frontend/UpdateUI.h"
#include "inventory/GameInventory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneLoader.h"
#include "quests/GameQuests.h"
#include "story/GameStoryAndLevel.h"
#include "support/GameWorld.h"

namespace menutest {

// The menu lists' templates, laid out as the menu scene's are.
std::shared_ptr<const platform::Prefab> StoreTabTemplate();        // StoreBtn (button, image) / Text
std::shared_ptr<const platform::Prefab> InventoryEntryTemplate();  // Inventory / ItemIcon, Title/Text, BuyInfo, SelectInfo
std::shared_ptr<const platform::Prefab> StoryEntryTemplate();      // StoryBtn (button, image) / Text
std::shared_ptr<const platform::Prefab> LevelEntryTemplate(int starImages);  // Level / titles, LockIcon, Stars
std::shared_ptr<const platform::Prefab> QuestEntryTemplate();      // BG / ClaimBtn / ClaimBtnText, QuestDescription; MedalReward

// The unearned look of a star image in the level template, and the earned colour UpdateUI gives.
inline constexpr platform::Color kUnearnedStar{0.2f, 0.2f, 0.2f, 1.0f};
inline constexpr platform::Color kEarnedStar = platform::Color::FromBytes(255, 200, 0, 255);
inline constexpr platform::Color kActiveTab{1.0f, 0.8f, 0.0f, 1.0f};
inline constexpr platform::Color kInactiveTab{0.4f, 0.4f, 0.4f, 1.0f};

InventoryGame::InventoryInformation Item(std::string title, int price, InventoryGame::buyingType currency,
                                         int ammo = 0, InventoryGame::gunType slot = InventoryGame::gunType::Primary,
                                         int gearIndex = 0);
Store::StoreInformation StoreOf(std::string name, std::vector<InventoryGame::InventoryInformation> items);
Story::StoryInformation StoryOf(std::string name, int levels);
Quests::QuestsInformation Quest(Quests::questType type, int target, int reward, std::string description = "quest");

// What the menu scene holds, set before Start.
struct MenuCatalogue {
    std::vector<Store::StoreInformation> stores;
    std::vector<InventoryGame::InventoryInformation> guns;  // GameInventory.allInventoryInformation
    std::vector<Story::StoryInformation> stories;
    std::vector<Quests::QuestsInformation> quests;
    int starImages = 3;
};

// Stores "Guns" (AK primary 100 cash, gear 2; Pistol secondary 3 medals, gear 4; Sniper primary
// 300 cash, gear 5), "Garnade" (grenade packs: 50 cash for 3, 2 medals for 5, 120 cash for 10)
// and "Health" (health packs: 40 cash for 1, 1 medal for 2, 100 cash for 3); the guns list
// repeats the gun store's items;
// stories "City" (4 levels) and "Desert" (6 levels); quests Kill 50 (reward 3), HeadShot 10
// (reward 2), Level 5 (reward 4).
MenuCatalogue DefaultCatalogue();

// The menu scene built in code, with the game's own Menu, UpdateUI, GameInventory,
// GameStoryAndLevel and GameQuests and every widget of the inventory, store, story and quest
// screens wired as the designer wires them:
//   GameData, StoreData, GameEconomy, AudioClipFiles    the persistent singletons
//   UpdateUI      the filler; children are its widgets (StoreContent, InventoryContent,
//                 GunBuyButton, GunTypeInfo/Text, StoryContent, LevelContent, LevelPlayButton,
//                 QuestContent, ClaimReward, ...)
//   Menu          the screen controller; children are the eleven screens, InventoryScreen shown
//   GameInventory, GameStoryAndLevel, GameQuests
// A second scene "Level" lets a test leave the menu and load it again.
class MenuWorld {
public:
    explicit MenuWorld(MenuCatalogue catalogue = DefaultCatalogue());

    // The first-run values a fresh profile holds once the splash has run.
    void FirstRunProfile();
    // Loads the menu and runs its first frame: every list is built and every screen filled once.
    // Drops the log lines written so far.
    void Start();
    // Clicks the button on the object at `path` (from the UpdateUI object: "StoreContent/1/1"),
    // as a press between frames; fails the test when the button refuses.
    void Click(std::string_view path);
    void Click(platform::SceneNode& node);
    // Runs a call between frames, as a console command; returns false when it threw.
    bool Input(const std::function<void()>& call) { return world.Input("test input", call); }

    [[nodiscard]] UpdateUI& Ui();
    [[nodiscard]] Menu& MenuController();
    [[nodiscard]] GameInventory& Inventory();
    [[nodiscard]] GameStoryAndLevel& Stories();
    [[nodiscard]] GameQuests& Quests();
    // An object under the UpdateUI object, or under the Menu object with a "/Menu/..." path;
    // fails the test when missing.
    [[nodiscard]] platform::SceneNode& At(std::string_view path);
    [[nodiscard]] std::string Text(std::string_view path);
    [[nodiscard]] bool Shown(std::string_view path) { return At(path).ActiveInHierarchy(); }
    [[nodiscard]] std::vector<std::string> ChildNames(std::string_view path);
    [[nodiscard]] int Pref(std::string_view key, int fallback = 0) { return world.Prefs().GetInt(key, fallback); }
    void SetPref(std::string_view key, int value) { world.Prefs().SetInt(key, value); }
    [[nodiscard]] std::vector<std::string> Log() { return world.DrainLog(); }
    // The id of the last button click played (a new one for each click).
    [[nodiscard]] int LastClickId();

    MenuCatalogue catalogue;
    testsupport::GameWorld world;
};

}  // namespace menutest
