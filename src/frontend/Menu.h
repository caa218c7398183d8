#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneNode.h"

namespace platform {
class UiImage;
class UiText;
}  // namespace platform

// The controller of the menu scene's screens, on the scene object named "Menu" (where buying
// finds it to open its pop-ups). It switches between the full-page screens, each filled by its
// UpdateUI builder just before it shows, handles the back key on the main screen, opens the
// outside pages, asks for rewarded videos, forwards the inventory buttons, changes the
// settings and starts the chosen level behind its loading screen. A plain scene component: the
// visible screen, held in the screens' active flags, is its only state.
//
// Every navigation handler runs in one order: click, builder, hide all, show the target (the
// main screen's handler plays no click, the exit screen's asks for an interstitial first); so
// after any of them exactly one screen of the set is visible. The two pop-ups open over it and
// close with their own button or the next screen change.
class Menu : public platform::Component {
public:
    // --- the screen set, in the order DisableAllScreen hides it (designer-set) ---
    platform::Ref<platform::SceneNode> menuScreen;  // header, play, the promotion icon
    platform::Ref<platform::SceneNode> medalScreen;  // quests
    platform::Ref<platform::SceneNode> scoreScreen;  // lifetime statistics
    platform::Ref<platform::SceneNode> inventoryScreen;
    platform::Ref<platform::SceneNode> storyAndLevelScreen;
    platform::Ref<platform::SceneNode> storeScreen;
    platform::Ref<platform::SceneNode> settingScreen;
    platform::Ref<platform::SceneNode> loadingScreen;  // shown while a story scene loads
    platform::Ref<platform::SceneNode> exitScreen;
    platform::Ref<platform::SceneNode> popUpSuccessfulScreen;  // over the screen: a purchase went through
    platform::Ref<platform::SceneNode> popUpFaildScreen;       // over the screen: not enough cash or medals
    // --- the loading screen's widgets (designer-set) ---
    platform::Ref<platform::UiImage> loadingTopImage;  // filled: the progress
    platform::Ref<platform::UiText> loadingScreenProgress;  // "49 %"

    // One screen of the set: its field's name and member.
    struct Screen {
        std::string_view field;
        platform::Ref<platform::SceneNode> Menu::*member;
    };
    // The screen set, in the order DisableAllScreen hides it; registered as required fields.
    static constexpr Screen kScreens[] = {
        {"menuScreen", &Menu::menuScreen},
        {"medalScreen", &Menu::medalScreen},
        {"scoreScreen", &Menu::scoreScreen},
        {"inventoryScreen", &Menu::inventoryScreen},
        {"storyAndLevelScreen", &Menu::storyAndLevelScreen},
        {"storeScreen", &Menu::storeScreen},
        {"settingScreen", &Menu::settingScreen},
        {"loadingScreen", &Menu::loadingScreen},
        {"exitScreen", &Menu::exitScreen},
        {"popUpSuccessfulScreen", &Menu::popUpSuccessfulScreen},
        {"popUpFaildScreen", &Menu::popUpFaildScreen},
    };

    // Cash and medals one rewarded video from the menu gives.
    static constexpr int kCashVideoReward = 25;
    static constexpr int kMedalVideoReward = 3;

    // --- screen navigation ---
    void GoToMenuScreen();  // no click: also the scene's opening screen
    void BackToMenuScreen();
    void GoToMedalScreen();
    void GoToScoreScreen();
    void GoToInventoryScreen();
    void GoToStoreScreen();
    void GoToStoryAndLevelScreen();
    void GoToSettingScreen();
    void GoToExitScreen();  // asks for an interstitial first
    void _No_ExitGame();     // back to the main screen as it was: the header is not refilled
    void _Yes_ExitGame();
    void DisableAllScreen();

    // --- outside pages, addresses from the settings (pages.storeDetails, .developer, .privacy) ---
    void RateUs();  // the store's details page with id=<application identifier>
    void MoreGames();
    void PrivacyPolicy();

    // --- adverts ---
    void ShowMoreGameAds();
    void ShowRewardedVideCash();
    void ShowRewardedVideMedal();

    // --- inventory buttons, forwarded to GameInventory after a click ---
    void ItemBuyFromInventory();
    void ItemUseFromInventory();
    void NextInventoryWeapon();
    void PreviousInventoryWeapon();

    // --- the purchase pop-ups: shown over the current screen, which is refilled ---
    void GoToPopUpSuccessfulScreen();
    void GoToPopUpFaildScreen();
    void BackFromPopUpScreen();

    // --- settings (each stores at once, applies the volumes, refills the screen) ---
    void SoundOnButtonClicked();
    void SoundOffButtonClicked();
    void MusicOnButtonClicked();
    void MusicOffButtonClicked();
    void AutoFireOnButtonClicked();
    void AutoFireOffButtonClicked();
    void GraphicHighButtonClicked();
    void GraphicLowButtonClicked();
    // The slider's value, kept within 0.1..0.9; no click.
    void AIMSensitivityButtonClicked(float val);

    // --- starting a level ---
    // Interstitial, click, the loading screen, LevelToPlay, and the chosen story's scene
    // loaded in the background.
    void GamePlayButtonClicked();

protected:
    // Applies the stored volumes, opens on the main screen, starts the background music again
    // when the audio front's start-up music has stopped, asks for the banner.
    void OnStart() override;
    // The back key on the main screen opens the exit screen.
    void OnUpdate(float deltaTime) override;

private:
    void ShowOnly(const platform::Ref<platform::SceneNode>& screen);
    void StoreSoundVolume(int onOff, float volume);
    void StoreMusicVolume(int onOff, float volume);
    void StoreSettingAndRefill(std::string_view key, int value);
    // The page's address from the settings; empty (and logged) when none is set.
    [[nodiscard]] std::string PageAddress(const char* settingKey) const;
    // Logs, once when the scene starts, which of the scene's singletons the menu reaches are
    // missing (its screens are required fields, reported when the scene is built).
    void ReportMissingParts();
};
