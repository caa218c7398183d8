#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/InventoryInformation.h"
#include "catalogue/QuestsInformation.h"
#include "catalogue/StoreInformation.h"
#include "catalogue/StoryInformation.h"
#include "frontend/Menu.h"
#include "frontend/UpdateUI.h"
#include "inventory/GameInventory.h"
#include "platform/adsdk/AdClient.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "quests/GameQuests.h"
#include "story/GameStoryAndLevel.h"
#include "support/GameWorld.h"

namespace testsupport {

// The pages the settings name, and the identifier the platform reports for the app.
inline constexpr const char* kStoreDetailsPage = "https://store.example.com/apps/details";
inline constexpr const char* kDeveloperPage = "https://store.example.com/apps/dev?id=Example+Studio";
inline constexpr const char* kPrivacyPage = "https://example.com/privacy";
inline constexpr const char* kApplicationId = "com.example.shooter";

// The unearned look of a star image in the level template, and the earned colour UpdateUI gives.
inline constexpr platform::Color kUnearnedStar{0.2f, 0.2f, 0.2f, 1.0f};
inline constexpr platform::Color kEarnedStar = platform::Color::FromBytes(255, 200, 0, 255);
inline constexpr platform::Color kActiveTab{1.0f, 0.8f, 0.0f, 1.0f};
inline constexpr platform::Color kInactiveTab{0.4f, 0.4f, 0.4f, 1.0f};

InventoryGame::InventoryInformation Item(std::string title, int price, InventoryGame::buyingType currency,
                                         int ammo = 0, InventoryGame::gunType slot = InventoryGame::gunType::Primary,
                                         int gearIndex = 0);
Store::StoreInformation StoreOf(std::string name, std::vector<InventoryGame::InventoryInformation> items);
// A story whose scene has the story's name, with `levels` levels "<name> <i>".
Story::StoryInformation StoryOf(std::string name, int levels);
Quests::QuestsInformation Quest(Quests::questType type, int target, int reward, std::string description = "quest");

// What the menu's game holds, set before Start (the stories' scenes: at construction).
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
// repeats the gun store's items; stories "City" (4 levels) and "Desert" (6 levels); quests
// Kill 50 (reward 3), HeadShot 10 (reward 2), Level 5 (reward 4).
MenuCatalogue DefaultCatalogue();

// The menu's game built in code, with the game's own components wired as the designer wires
// them:
//   "Splash"  the persistent singletons: GameEconomy, AudioClipFiles (a click and the menu
//             music), GameData (the catalogue's stories), StoreData (its stores), AdsManager
//             with its consent panel
//   "Menu"    UpdateUI, whose children are its widgets, each a direct child named after its
//             field with a capital first letter ("MenuCashText", "StoreContent",
//             "AimSensitivity"), the lists' templates laid out as the menu scene's are;
//             the "Menu" object holding the eleven screens, each named after its Menu field
//             ("inventoryScreen"), and the loading screen's "Bar" and "Percent";
//             GameInventory (the catalogue's guns), GameStoryAndLevel, GameQuests (its quests)
//   one scene per story, named after it: a background load of it takes 3 frames
// Ads run on a quick simulated network through the engine's main-loop queue, consent given on
// an earlier run; the settings name the pages above.
class MenuWorld {
public:
    explicit MenuWorld(MenuCatalogue catalogue = DefaultCatalogue());
    ~MenuWorld();
    MenuWorld(const MenuWorld&) = delete;
    MenuWorld& operator=(const MenuWorld&) = delete;

    // The first-run values a fresh profile holds once the splash has run.
    void FirstRunProfile();
    // The splash runs until its adverts have loaded, then the menu is loaded and runs its first
    // frame: every list is built and the main screen filled and shown. Returns the log lines
    // written so far, which are dropped.
    std::vector<std::string> Start();
    // Start, with the inventory screen shown over the main screen, where the inventory's tests
    // work.
    void StartOnInventoryScreen();
    // Loads the menu scene again (as coming back from a level) and runs its first frame; the
    // log so far is dropped.
    void ReloadMenu();
    // Clicks the button on the object at `path` (see At), as a press between frames; fails the
    // test when the button refuses.
    void Click(std::string_view path);
    void Click(platform::SceneNode& node);
    // Runs a call between frames, as a button press or console command; returns false when it
    // threw (one log line written).
    bool Input(const std::function<void()>& call) { return world.Input("test input", call); }

    [[nodiscard]] UpdateUI& Ui();
    [[nodiscard]] Menu& TheMenu();
    [[nodiscard]] GameInventory& Inventory();
    [[nodiscard]] GameStoryAndLevel& Stories();
    [[nodiscard]] GameQuests& Quests();
    // An object under the UpdateUI object ("StoreContent/1/1"), or of the loaded scenes with a
    // "/Root/..." path ("/Menu/storeScreen"); fails the test when missing.
    [[nodiscard]] platform::SceneNode& At(std::string_view path);
    [[nodiscard]] std::string Text(std::string_view path);
    [[nodiscard]] bool Shown(std::string_view path) { return At(path).ActiveInHierarchy(); }
    [[nodiscard]] std::vector<std::string> ChildNames(std::string_view path);
    [[nodiscard]] int Pref(std::string_view key, int fallback = 0) { return world.Prefs().GetInt(key, fallback); }
    void SetPref(std::string_view key, int value) { world.Prefs().SetInt(key, value); }
    // The names of the Menu's screens that are shown, in the screen set's order.
    [[nodiscard]] std::vector<std::string> VisibleScreens();
    // The audio id of the last click played: every click plays a new one.
    [[nodiscard]] int LastClick();
    [[nodiscard]] platform::ads::AdSdkState Ads() const { return client_->State(); }
    [[nodiscard]] std::vector<std::string> Opened() { return world.Engine().App().DrainOpened(); }
    // The log lines since the last look, without the ads SDK's event reports ("HandleAdLoaded
    // event received"): each menu start asks for a banner, whose load reports a few frames later.
    [[nodiscard]] std::vector<std::string> Log();
    // The log lines since the last look that report a failed call or a menu problem.
    [[nodiscard]] std::vector<std::string> Problems();

    MenuCatalogue catalogue;
    platform::Settings settings;
    GameWorld world;

private:
    // After the world: the adverts go quiet before the engine goes.
    std::unique_ptr<platform::ads::AdClient> client_;
};

}  // namespace testsupport
