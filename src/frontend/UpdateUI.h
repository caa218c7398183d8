#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Singleton.h"
// For the inventory, story and quest screens' fields (their block below).
#include "platform/content/Sprite.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

namespace platform {
class UiSlider;
class UiText;
}  // namespace platform

// The menu scene's screen filler: one builder per menu screen, each rewriting every widget it
// owns from the profile (and the catalogue) each time it runs. It keeps no state beyond the
// widget references set on its scene object. A menu-scene singleton: registered on creation
// when no live instance is, gone with its menu scene.
//
// Each subsystem's builder and the widgets it writes sit in a section of their own here and
// in a source file of that subsystem's folder.
class UpdateUI : public platform::SceneSingleton<UpdateUI> {
public:
    // --- main menu header (frontend/UpdateUI.cpp) ---
    platform::Ref<platform::UiText> menuMedalText;
    platform::Ref<platform::UiText> menuCashText;
    platform::Ref<platform::UiText> menuStarsText;
    platform::Ref<platform::SceneNode> menuClaimReward;  // shown while quest rewards wait
    platform::Ref<platform::UiText> menuClaimRewardText;

    // Medals, cash and stars out of the fixed "/105 ", and the quest rewards waiting (counted
    // now and once more a second later).
    void GameMenuScreenUI();

    // --- lifetime statistics (frontend/UpdateUI.cpp) ---
    platform::Ref<platform::UiText> scoreMedalText;
    platform::Ref<platform::UiText> scoreCashText;
    platform::Ref<platform::UiText> scoreTotalKillsText;
    platform::Ref<platform::UiText> scoreTotalHeadShotsText;
    platform::Ref<platform::UiText> scoreOverallAccuracyText;      // whole percent, no sign
    platform::Ref<platform::UiText> scoreLongestShotDistanceText;  // no unit
    platform::Ref<platform::UiText> scoreTotalTimePlayedText;      // hh:mm:ss within the day
    platform::Ref<platform::UiText> scoreTotalMedalsText;          // medals from quests

    void GameScoreScreenUI();

    // --- settings (frontend/UpdateUI.cpp) ---
    // Sound and music switch by visibility (the button shown switches to the other state),
    // graphics and automatic fire by colour (the chosen one bright, the other dimmed).
    platform::Ref<platform::UiButton> soundOn;
    platform::Ref<platform::UiButton> soundOff;
    platform::Ref<platform::UiButton> musicOn;
    platform::Ref<platform::UiButton> musicOff;
    platform::Ref<platform::UiButton> graphicHigh;
    platform::Ref<platform::UiButton> graphicLow;
    platform::Ref<platform::UiButton> autoFireOn;
    platform::Ref<platform::UiButton> autoFireOff;
    platform::Ref<platform::UiSlider> aimSensitivity;

    void GameSettingScreenUI();

    // ==== inventory, story and quest screens: begin ====
    // Registered by RegisterInventoryScreenFields, RegisterStoryScreenFields and
    // RegisterQuestScreenFields. Each list container holds nothing but the entries that the
    // code copies from its template, so child i is the entry of record i.

    // --- inventory and store screens (inventory/UpdateUIInventory.cpp) ---
    platform::Ref<platform::SceneNode> storeContent;      // the store tabs
    std::shared_ptr<const platform::Prefab> storeBtnRef;  // one tab: "StoreBtn" with its "Text"
    platform::Color storeBtnActiveColor{};                // tint of the selected tab's button
    platform::Color storeBtnDeactiveColor{};              // tint of every other tab's button
    platform::Ref<platform::UiText> invMedalText;
    platform::Ref<platform::UiText> invCashText;
    platform::Ref<platform::UiText> invGernadeText;
    platform::Ref<platform::UiText> invHealthText;
    platform::Ref<platform::UiText> invArmorText;
    platform::Ref<platform::SceneNode> inventoryContent;   // the item entries
    std::shared_ptr<const platform::Prefab> inventoryRef;  // one entry: "Inventory" and its parts
    platform::Ref<platform::UiImage> mainGunImage;         // the detail panel: the selected item
    platform::Ref<platform::UiText> gunHeading;
    platform::Ref<platform::UiText> gunTitle;
    platform::Ref<platform::UiText> gunDescription;
    platform::Ref<platform::UiText> gunPriceValue;
    platform::Ref<platform::SceneNode> gunBuyButton;
    platform::Ref<platform::SceneNode> gunUseButton;
    platform::Ref<platform::SceneNode> gunTypeInfo;  // badge of an equipped gun, its "Text" the slot
    platform::Ref<platform::UiText> storeMedalText;
    platform::Ref<platform::UiText> storeCashText;

    // Tab tints, the five counters and the detail panel of the selected item of the selected tab.
    void GameInventoryScreenUI();
    // The store screen's medals and cash.
    void GameStoreScreenUI();

    // --- story and level selection (story/UpdateUIStory.cpp) ---
    platform::Ref<platform::SceneNode> storyContent;   // the story entries
    std::shared_ptr<const platform::Prefab> storyRef;  // one story: "StoryBtn" with its "Text"
    platform::Sprite storyNormalImage;                 // a story button not selected
    platform::Sprite storySelecedImage;                // the selected story's button
    platform::Ref<platform::SceneNode> levelContent;   // the level entries of the selected story
    std::shared_ptr<const platform::Prefab> levelRef;  // one level: "Level" and its parts
    platform::Color starColor{};                       // an earned star
    platform::Ref<platform::UiText> levelName;         // the panel: the selected level
    platform::Ref<platform::UiText> levelDescription;
    platform::Ref<platform::UiImage> levelImage;       // the panel: the selected story's picture
    platform::Ref<platform::UiButton> levelPlayButton;  // shown while the selected level is open

    // Story buttons, the selected story's levels made anew with locks and stars, the panel.
    void GameStoryAndLevleScreenUI();

    // --- quests (quests/UpdateUIQuests.cpp) ---
    platform::Ref<platform::SceneNode> questContent;   // the quest entries
    std::shared_ptr<const platform::Prefab> questRef;  // one quest: "BG", its claim button, "MedalReward"
    platform::Ref<platform::UiText> questMedalText;
    platform::Ref<platform::UiText> questCashText;

    // Balances and every quest's claim button: hidden once claimed, else its progress, or
    // "Claim" (pressable) once completed. Working out progress may mark a quest completed.
    void GameQuestScreenUI();
    // Refreshes the header's pending-reward count once, a second of game time after it starts.
    platform::TimedRoutine UpdatingPendingReward();
    // ==== inventory, story and quest screens: end ====
};
