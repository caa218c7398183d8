/*
 * Binds the text names used in scene files to the C++ members of the front end's components. Each
 * type is registered under its own name, then its fields and handlers are chained onto the builder
 * that the registration returns. UpdateUI and Menu keep that builder in a variable, because their
 * members come from more than one place: three other functions extend the first, and a table of
 * screens extends the second. The name strings and the member pointers are independent of each
 * other, so renaming a member in C++ leaves scene files valid, while changing a string cuts off
 * the scenes that use it.
 */
#include "frontend/FrontendTypes.h"

#include "frontend/HotGames.h"
#include "frontend/Loading.h"
#include "frontend/Menu.h"
#include "frontend/MenuListLayout.h"
#include "frontend/RotateThis.h"
#include "frontend/Splash.h"
#include "frontend/UpdateUI.h"
#include "inventory/InventoryScreenFields.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "quests/QuestScreenFields.h"
#include "story/StoryScreenFields.h"

void RegisterFrontendTypes(platform::ComponentRegistry& registry) {
    // Splash, Loading and RotateThis register fields only; there is no handler here for a button
    // to call.
    registry.Component<Splash>("Splash").Field("waitForSecond", &Splash::waitForSecond);
    registry.Component<Loading>("Loading").Field("loadingTopImage", &Loading::loadingTopImage);
    registry.Component<RotateThis>("RotateThis")
        .Field("SpeedOfRotation", &RotateThis::SpeedOfRotation)
        .Field("Angles", &RotateThis::Angles);

    // Every builder's widgets and the builder itself join this one registration.
    platform::ComponentTypeBuilder<UpdateUI> updateUi = registry.Component<UpdateUI>("UpdateUI");
    // The accessor is registered along with the type, and Menu.cpp reaches the component through
    // the same UpdateUI::instance. That code tests the result for null, so a scene without an
    // UpdateUI has to stay possible.
    updateUi.Instance(&UpdateUI::instance)
        .Field("menuMedalText", &UpdateUI::menuMedalText)
        .Field("menuCashText", &UpdateUI::menuCashText)
        .Field("menuStarsText", &UpdateUI::menuStarsText)
        .Field("menuClaimReward", &UpdateUI::menuClaimReward)
        .Field("menuClaimRewardText", &UpdateUI::menuClaimRewardText)
        .Field("scoreMedalText", &UpdateUI::scoreMedalText)
        .Field("scoreCashText", &UpdateUI::scoreCashText)
        .Field("scoreTotalKillsText", &UpdateUI::scoreTotalKillsText)
        .Field("scoreTotalHeadShotsText", &UpdateUI::scoreTotalHeadShotsText)
        .Field("scoreOverallAccuracyText", &UpdateUI::scoreOverallAccuracyText)
        .Field("scoreLongestShotDistanceText", &UpdateUI::scoreLongestShotDistanceText)
        .Field("scoreTotalTimePlayedText", &UpdateUI::scoreTotalTimePlayedText)
        .Field("scoreTotalMedalsText", &UpdateUI::scoreTotalMedalsText)
        .Field("soundOn", &UpdateUI::soundOn)
        .Field("soundOff", &UpdateUI::soundOff)
        .Field("musicOn", &UpdateUI::musicOn)
        .Field("musicOff", &UpdateUI::musicOff)
        .Field("graphicHigh", &UpdateUI::graphicHigh)
        .Field("graphicLow", &UpdateUI::graphicLow)
        .Field("autoFireOn", &UpdateUI::autoFireOn)
        .Field("autoFireOff", &UpdateUI::autoFireOff)
        .Field("aimSensitivity", &UpdateUI::aimSensitivity)
        .Method("GameMenuScreenUI", &UpdateUI::GameMenuScreenUI)
        .Method("GameScoreScreenUI", &UpdateUI::GameScoreScreenUI)
        .Method("GameSettingScreenUI", &UpdateUI::GameSettingScreenUI);
    // These calls extend the builder above instead of registering "UpdateUI" again, so the
    // inventory, story and quest widgets belong to the same component as the menu ones. A field
    // name must therefore not be repeated across the four lists.
    RegisterInventoryScreenFields(updateUi);
    RegisterStoryScreenFields(updateUi);
    RegisterQuestScreenFields(updateUi);

    // Kept in a variable so that the loop below and the chain after it add to one and the same
    // type.
    platform::ComponentTypeBuilder<Menu> menu = registry.Component<Menu>("Menu");
    // Menu::kScreens is also the table DisableAllScreen walks. An entry added there is thus both
    // readable from scene files and hidden on a screen change, with no second list to keep in
    // step. The screens are required fields, unlike the loading widgets that follow.
    for (const Menu::Screen& screen : Menu::kScreens) menu.RequiredField(std::string(screen.field), screen.member);
    // The two loading widgets are plain fields because the loading routine skips a widget that is
    // not set. The handler names repeat the members' spelling exactly, "Faild", "Vide" and the
    // leading underscores included; a scene's button has to use that same spelling to reach its
    // handler.
    menu.Field("loadingTopImage", &Menu::loadingTopImage)
        .Field("loadingScreenProgress", &Menu::loadingScreenProgress)
        .Method("GoToMenuScreen", &Menu::GoToMenuScreen)
        .Method("BackToMenuScreen", &Menu::BackToMenuScreen)
        .Method("GoToMedalScreen", &Menu::GoToMedalScreen)
        .Method("GoToScoreScreen", &Menu::GoToScoreScreen)
        .Method("GoToInventoryScreen", &Menu::GoToInventoryScreen)
        .Method("GoToStoreScreen", &Menu::GoToStoreScreen)
        .Method("GoToStoryAndLevelScreen", &Menu::GoToStoryAndLevelScreen)
        .Method("GoToSettingScreen", &Menu::GoToSettingScreen)
        .Method("GoToExitScreen", &Menu::GoToExitScreen)
        .Method("_No_ExitGame", &Menu::_No_ExitGame)
        .Method("_Yes_ExitGame", &Menu::_Yes_ExitGame)
        .Method("DisableAllScreen", &Menu::DisableAllScreen)
        .Method("RateUs", &Menu::RateUs)
        .Method("MoreGames", &Menu::MoreGames)
        .Method("PrivacyPolicy", &Menu::PrivacyPolicy)
        .Method("ShowMoreGameAds", &Menu::ShowMoreGameAds)
        .Method("ShowRewardedVideCash", &Menu::ShowRewardedVideCash)
        .Method("ShowRewardedVideMedal", &Menu::ShowRewardedVideMedal)
        .Method("ItemBuyFromInventory", &Menu::ItemBuyFromInventory)
        .Method("ItemUseFromInventory", &Menu::ItemUseFromInventory)
        .Method("NextInventoryWeapon", &Menu::NextInventoryWeapon)
        .Method("PreviousInventoryWeapon", &Menu::PreviousInventoryWeapon)
        .Method("GoToPopUpSuccessfulScreen", &Menu::GoToPopUpSuccessfulScreen)
        .Method("GoToPopUpFaildScreen", &Menu::GoToPopUpFaildScreen)
        .Method("BackFromPopUpScreen", &Menu::BackFromPopUpScreen)
        .Method("SoundOnButtonClicked", &Menu::SoundOnButtonClicked)
        .Method("SoundOffButtonClicked", &Menu::SoundOffButtonClicked)
        .Method("MusicOnButtonClicked", &Menu::MusicOnButtonClicked)
        .Method("MusicOffButtonClicked", &Menu::MusicOffButtonClicked)
        .Method("AutoFireOnButtonClicked", &Menu::AutoFireOnButtonClicked)
        .Method("AutoFireOffButtonClicked", &Menu::AutoFireOffButtonClicked)
        .Method("GraphicHighButtonClicked", &Menu::GraphicHighButtonClicked)
        .Method("GraphicLowButtonClicked", &Menu::GraphicLowButtonClicked)
        .Method("AIMSensitivityButtonClicked", &Menu::AIMSensitivityButtonClicked)
        .Method("GamePlayButtonClicked", &Menu::GamePlayButtonClicked);

    // UpdateHotGame is open to scene files as well as being run at start. Each further call draws
    // again and overwrites the stored index, which changes the link GoToHotGameLink opens.
    registry.Component<HotGames>("HotGames")
        .Field("menuHotGameIcon", &HotGames::menuHotGameIcon)
        .Field("exitHotGameIcon", &HotGames::exitHotGameIcon)
        .Field("hotGames", &HotGames::hotGames)
        .Method("UpdateHotGame", &HotGames::UpdateHotGame)
        .Method("GoToHotGameLink", &HotGames::GoToHotGameLink);

    // The grid is described entirely by these values; no handler is registered for it.
    registry.Component<MenuListLayout>("MenuListLayout")
        .Field("list", &MenuListLayout::list)
        .Field("columns", &MenuListLayout::columns)
        .Field("cellWidth", &MenuListLayout::cellWidth)
        .Field("cellHeight", &MenuListLayout::cellHeight)
        .Field("spacingX", &MenuListLayout::spacingX)
        .Field("spacingY", &MenuListLayout::spacingY);
}
