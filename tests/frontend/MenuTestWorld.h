#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/HotGameInformation.h"
#include "catalogue/QuestsInformation.h"
#include "frontend/HotGames.h"
#include "frontend/Menu.h"
#include "frontend/UpdateUI.h"
#include "platform/adsdk/AdClient.h"
#include "platform/content/Settings.h"
#include "support/GameWorld.h"

namespace frontendtest {

// The pages the settings name, and the identifier the platform reports for the app.
inline constexpr const char* kStoreDetailsPage = "https://store.example.com/apps/details";
inline constexpr const char* kDeveloperPage = "https://store.example.com/apps/dev?id=Example+Studio";
inline constexpr const char* kPrivacyPage = "https://example.com/privacy";
inline constexpr const char* kApplicationId = "com.example.shooter";
inline constexpr int kGrenadePrice = 50;

// The menu scene built in code, with what the front end's handlers and builders reach:
//   "Splash"  GameEconomy, AudioClipFiles (a click and the menu music), GameData (story 0
//             "Alpha" with 3 levels, story 1 "Beta" with 2), StoreData ("Guns" with one gun,
//             "Garnade" with one grenade for kGrenadePrice cash), AdsManager with its consent panel
//   "Menu"    UpdateUI with the header, statistics and settings widgets, one cash label of each
//             other screen (QuestCash, InventoryCash, StoreCash) and the quest and level lists;
//             GameQuests with `quests`, GameInventory, GameStoryAndLevel; HotGames with
//             `hotGames` (when any); the "Menu" object holding the eleven screens (named as
//             Menu's fields) and the loading screen's bar and label
//   "Alpha", "Beta"  the stories' scenes; a background load of either takes 3 frames
// Ads run on a quick simulated network through the engine's main-loop queue; the settings
// name the pages above.
class MenuTestWorld {
public:
    MenuTestWorld();
    ~MenuTestWorld();
    MenuTestWorld(const MenuTestWorld&) = delete;
    MenuTestWorld& operator=(const MenuTestWorld&) = delete;

    // Consent given on an earlier run; the splash runs until its adverts have loaded, then the
    // menu is loaded and runs its first frame. The log so far is dropped.
    void Boot();
    // Loads the menu scene again (as coming back from a level) and runs its first frame.
    void ReloadMenu();
    // A call between frames, as a button press or console command.
    void Input(const std::function<void()>& call) { world.Input("test input", call); }

    [[nodiscard]] Menu& TheMenu();
    [[nodiscard]] UpdateUI& Ui() { return *UpdateUI::instance(world.Engine()); }
    // A direct child of the "Menu" object (a screen), or of the "UpdateUI" object (a widget).
    [[nodiscard]] platform::SceneNode& Screen(std::string_view name);
    [[nodiscard]] platform::SceneNode& Widget(std::string_view name);
    // The names of the screen set's screens that are shown, in the set's order.
    [[nodiscard]] std::vector<std::string> VisibleScreens();
    // The audio id of the last click played: every click plays a new one.
    [[nodiscard]] int LastClick();
    [[nodiscard]] platform::ads::AdSdkState Ads() const { return client_->State(); }
    [[nodiscard]] std::vector<std::string> Opened() { return world.Engine().App().DrainOpened(); }
    // The log lines since the last look that report a failed call or a menu problem (the ads'
    // event lines are left out).
    [[nodiscard]] std::vector<std::string> Problems();

    std::vector<Quests::QuestsInformation> quests;
    std::vector<hotGameData::HotGameInformation> hotGames;
    platform::Settings settings;
    testsupport::GameWorld world;

private:
    std::unique_ptr<platform::ads::AdClient> client_;
};

// The screen set's object names, in Menu's field order.
inline const std::vector<std::string> kScreenNames = {
    "menuScreen",   "medalScreen",   "scoreScreen", "inventoryScreen",       "storyAndLevelScreen", "storeScreen",
    "settingScreen", "loadingScreen", "exitScreen",  "popUpSuccessfulScreen", "popUpFaildScreen"};

}  // namespace frontendtest
