/*
 * Runs the menu scene: button handlers play a click, have UpdateUI fill the target screen and then
 * show that screen alone. Purchases go on to GameInventory, adverts to AdsManager, and outside
 * pages open from addresses kept in the settings. Missing adverts or sound are tolerated, whereas
 * a missing UpdateUI or GameInventory throws at the moment it is needed. The play button hands
 * over to the next scene by storing the level to play in the preferences, showing the loading
 * screen and starting the background load.
 */
#include "frontend/Menu.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "ads/AdsManager.h"
#include "audio/AudioClipFiles.h"
#include "catalogue/CheckedAt.h"
#include "catalogue/GameData.h"
#include "frontend/LoadAsynchronously.h"
#include "frontend/QueryValue.h"
#include "frontend/UpdateUI.h"
#include "inventory/GameInventory.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "profile/SaturatingMath.h"
#include "profile/StaticKey.h"
#include "quests/GameQuests.h"
#include "story/GameStoryAndLevel.h"

namespace {

// Where the settings keep the outside pages, and the query key of the store's details page.
constexpr const char* kStoreDetailsPage = "pages.storeDetails";
constexpr const char* kDeveloperPage = "pages.developer";
constexpr const char* kPrivacyPage = "pages.privacy";
constexpr const char* kStoreAppIdKey = "id";

// A missing advert front is not worth abandoning a screen change for; Menu reports the gap once.
void ShowInterstitial(const platform::Engine& engine) {
    if (AdsManager* ads = AdsManager::instance(engine)) ads->ShowInterstitial();
}

// Throws instead of returning null, so callers can chain the fill call directly. Called before
// ShowOnly, it stops a screen change while the old screen is still up.
UpdateUI& Filler(const platform::Engine& engine) {
    if (UpdateUI* ui = UpdateUI::instance(engine)) return *ui;
    throw std::runtime_error("no UpdateUI in the menu scene to fill the screen");
}

GameInventory& Inventory(const platform::Engine& engine) {
    if (GameInventory* inventory = GameInventory::instance(engine)) return *inventory;
    throw std::runtime_error("no GameInventory in the menu scene");
}

// An unset screen is passed over, so one gap in the scene does not stop the rest from being
// switched.
void SetShown(const platform::Ref<platform::SceneNode>& screen, bool shown) {
    if (platform::SceneNode* node = screen.Get()) node->SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void Menu::OnStart() {
    // Reported first, so the log names the missing parts before a later step fails because of
    // them.
    ReportMissingParts();
    AudioClipFiles* audio = AudioClipFiles::instance(GetEngine());
    // Volumes are applied before the music may be started further down, so it does not begin at a
    // level the player has turned off.
    if (audio != nullptr) audio->SettingGlobalSoundAndMusicVolume();
    // A header that cannot be filled still leaves the music and the banner to start.
    GetEngine().Guarded("Menu.GoToMenuScreen", [this] { GoToMenuScreen(); });
    // Read from the start-up music's handle: once the splash's play has replaced that music the
    // menu starts it over with a fade-in, and back from a level the chapter's music is gone.
    if (audio != nullptr && !audio->bankgroundMusicFileAudio.IsPlaying()) audio->PlayBackgroundMusic();
    if (AdsManager* ads = AdsManager::instance(GetEngine())) ads->ShowBanner();
}

void Menu::OnUpdate(float) {
    const platform::SceneNode* main = menuScreen.Get();
    // The key counts only while the main screen is up. GoToExitScreen hides that screen, so the
    // test fails on the following frames and the advert is not asked for again.
    if (main != nullptr && main->ActiveSelf() && GetEngine().GetInput().GetKeyDown(platform::Key::Escape)) {
        GoToExitScreen();
    }
}

void Menu::ReportMissingParts() {
    platform::Log& log = GetEngine().GetLog();
    // Writes a line and carries on: a missing part is reported here without stopping the menu.
    const auto require = [&log](bool present, std::string_view what) {
        if (!present) log.Write("Menu: " + std::string(what));
    };
    require(UpdateUI::instance(GetEngine()) != nullptr, "no UpdateUI in the menu scene: no screen can be filled");
    require(GameInventory::instance(GetEngine()) != nullptr, "no GameInventory in the menu scene");
    require(GameQuests::instance(GetEngine()) != nullptr, "no GameQuests in the menu scene");
    require(GameStoryAndLevel::instance(GetEngine()) != nullptr, "no GameStoryAndLevel in the menu scene");
    require(AudioClipFiles::instance(GetEngine()) != nullptr, "no AudioClipFiles: the buttons play no click");
    require(AdsManager::instance(GetEngine()) != nullptr, "no AdsManager: no advert is asked for");
    require(GameData::instance(GetEngine()) != nullptr, "no GameData: no level can be started");
}

// ---------------------------------------------------------------- screen navigation

void Menu::DisableAllScreen() {
    // Each table entry holds a pointer to a member, which is applied to this object to reach the
    // actual screen.
    for (const Screen& screen : kScreens) SetShown(this->*screen.member, false);
}

// Hiding comes first because the target may itself be in kScreens; the other order would switch it
// off again. If the target is not set, no listed screen remains visible.
void Menu::ShowOnly(const platform::Ref<platform::SceneNode>& screen) {
    DisableAllScreen();
    SetShown(screen, true);
}

// Silent, since it also runs at start; BackToMenuScreen is the variant for a button, with the
// click. The fill precedes the switch, as in the other screens, so a fill that throws leaves the
// current screen in place.
void Menu::GoToMenuScreen() {
    Filler(GetEngine()).GameMenuScreenUI();
    ShowOnly(menuScreen);
}

void Menu::BackToMenuScreen() {
    AudioClipFiles::PlayClick(GetEngine());
    GoToMenuScreen();
}

void Menu::GoToMedalScreen() {
    AudioClipFiles::PlayClick(GetEngine());
    Filler(GetEngine()).GameQuestScreenUI();
    ShowOnly(medalScreen);
}

void Menu::GoToScoreScreen() {
    AudioClipFiles::PlayClick(GetEngine());
    Filler(GetEngine()).GameScoreScreenUI();
    ShowOnly(scoreScreen);
}

void Menu::GoToInventoryScreen() {
    AudioClipFiles::PlayClick(GetEngine());
    Filler(GetEngine()).GameInventoryScreenUI();
    ShowOnly(inventoryScreen);
}

void Menu::GoToStoreScreen() {
    AudioClipFiles::PlayClick(GetEngine());
    Filler(GetEngine()).GameStoreScreenUI();
    ShowOnly(storeScreen);
}

void Menu::GoToStoryAndLevelScreen() {
    AudioClipFiles::PlayClick(GetEngine());
    Filler(GetEngine()).GameStoryAndLevleScreenUI();
    ShowOnly(storyAndLevelScreen);
}

void Menu::GoToSettingScreen() {
    AudioClipFiles::PlayClick(GetEngine());
    Filler(GetEngine()).GameSettingScreenUI();
    ShowOnly(settingScreen);
}

// Needs no fill, so it works without an UpdateUI, and Escape and a button can share it.
void Menu::GoToExitScreen() {
    ShowInterstitial(GetEngine());
    AudioClipFiles::PlayClick(GetEngine());
    ShowOnly(exitScreen);
}

// Shows the main screen without refilling it: its widgets keep what the last GameMenuScreenUI
// wrote, and a missing UpdateUI cannot trap the player on the exit question.
void Menu::_No_ExitGame() {
    AudioClipFiles::PlayClick(GetEngine());
    ShowOnly(menuScreen);
}

void Menu::_Yes_ExitGame() {
    AudioClipFiles::PlayClick(GetEngine());
    GetEngine().App().Quit();
}

// ---------------------------------------------------------------- outside pages

std::string Menu::PageAddress(const char* settingKey) const {
    platform::Engine& engine = GetEngine();
    const platform::Settings* settings = engine.GetServices().Find<platform::Settings>();
    // Absent settings and an absent value both end as an empty address. It is logged under its
    // key, and the callers then open nothing.
    std::string address = settings != nullptr ? settings->Get(settingKey) : std::string{};
    if (address.empty()) engine.GetLog().Write(std::string("Menu: no address for ") + settingKey + " in the settings");
    return address;
}

void Menu::RateUs() {
    AudioClipFiles::PlayClick(GetEngine());
    const std::string details = PageAddress(kStoreDetailsPage);
    if (details.empty()) return;
    // The identifier is escaped: whatever it holds, it stays the one value of "id".
    GetEngine().App().OpenURL(WithQueryValue(details, kStoreAppIdKey, GetEngine().App().ApplicationIdentifier()));
}

void Menu::MoreGames() {
    AudioClipFiles::PlayClick(GetEngine());
    if (const std::string page = PageAddress(kDeveloperPage); !page.empty()) GetEngine().App().OpenURL(page);
}

void Menu::PrivacyPolicy() {
    AudioClipFiles::PlayClick(GetEngine());
    if (const std::string page = PageAddress(kPrivacyPage); !page.empty()) GetEngine().App().OpenURL(page);
}

// ---------------------------------------------------------------- adverts

void Menu::ShowMoreGameAds() { ShowInterstitial(GetEngine()); }

void Menu::ShowRewardedVideCash() {
    AudioClipFiles::PlayClick(GetEngine());
    if (AdsManager* ads = AdsManager::instance(GetEngine())) {
        // The amount travels in a field, not as an argument, so it must be set before the video is
        // requested. Both reward buttons share that field, and each request overwrites the
        // previous amount.
        ads->rewardAmount = kCashVideoReward;
        ads->ShowRewardedVideo(AdsManager::RewardType::Cash);
    }
}

void Menu::ShowRewardedVideMedal() {
    AudioClipFiles::PlayClick(GetEngine());
    if (AdsManager* ads = AdsManager::instance(GetEngine())) {
        ads->rewardAmount = kMedalVideoReward;
        ads->ShowRewardedVideo(AdsManager::RewardType::Medal);
    }
}

// ---------------------------------------------------------------- inventory buttons

void Menu::ItemBuyFromInventory() {
    AudioClipFiles::PlayClick(GetEngine());
    // The click has already played by the time Inventory can throw, so the press is heard even if
    // the purchase cannot go ahead.
    Inventory(GetEngine()).ItemBuyFromInventory();
}

void Menu::ItemUseFromInventory() {
    AudioClipFiles::PlayClick(GetEngine());
    Inventory(GetEngine()).ItemUseFromInventory();
}

void Menu::NextInventoryWeapon() {
    AudioClipFiles::PlayClick(GetEngine());
    Inventory(GetEngine()).NextInventoryWeapon();
}

void Menu::PreviousInventoryWeapon() {
    AudioClipFiles::PlayClick(GetEngine());
    Inventory(GetEngine()).PreviousInventoryWeapon();
}

// ---------------------------------------------------------------- purchase pop-ups

void Menu::GoToPopUpSuccessfulScreen() {
    // Laid over the current screen with SetShown, not ShowOnly, so the screen underneath stays
    // visible. Both the inventory and the store are refilled because this handler does not know
    // which of them is below.
    SetShown(popUpSuccessfulScreen, true);
    Filler(GetEngine()).GameInventoryScreenUI();
    Filler(GetEngine()).GameStoreScreenUI();
}

void Menu::GoToPopUpFaildScreen() {
    SetShown(popUpFaildScreen, true);
    Filler(GetEngine()).GameInventoryScreenUI();
    Filler(GetEngine()).GameStoreScreenUI();
}

void Menu::BackFromPopUpScreen() {
    AudioClipFiles::PlayClick(GetEngine());
    // Hides both pop-ups, so one button handler serves either outcome; hiding the one that is not
    // open changes nothing.
    SetShown(popUpSuccessfulScreen, false);
    SetShown(popUpFaildScreen, false);
}

// ---------------------------------------------------------------- starting a level

void Menu::GamePlayButtonClicked() {
    platform::Engine& engine = GetEngine();
    platform::PrefsStore& prefs = engine.Prefs();
    // With nothing stored yet, the first story is used.
    const int story = prefs.GetInt(StaticKey::LastStoryIndex, 0);
    // Looked up before anything changes: a story the catalogue lacks, or whose scene the build
    // does not list, would leave the player behind a loading screen that never ends.
    const GameData* data = GameData::instance(engine);
    if (data == nullptr) throw std::runtime_error("no GameData to name the story's scene");
    const std::string sceneName = CheckedAt(data->allStoryInformation, story, "story", "stories").storySceneName;
    if (!engine.Loader().HasScene(sceneName)) {
        throw std::runtime_error("the scene \"" + sceneName + "\" of story " + std::to_string(story) +
                                 " is not in the build list");
    }

    // From here on the player sees and hears the change, so every check that can throw because of
    // the story belongs above this line.
    ShowInterstitial(engine);
    AudioClipFiles::PlayClick(engine);
    // Must precede the load: the routine fills the widgets but never shows a screen itself.
    ShowOnly(loadingScreen);
    // The last level is remembered per story, so the story index is part of the key.
    const int level = prefs.GetInt(StaticKey::LastLevelIndexKey(story), 0);
    // LevelToPlay counts from one while the stored index counts from zero: index 0 is written as
    // 1, index 4 as 5. The saturating sum keeps the largest int from overflowing.
    prefs.SetInt(StaticKey::LevelToPlay, SaturatingAdd(level, 1));
    StartRoutine(LoadAsynchronously(engine, sceneName, loadingTopImage, loadingScreenProgress));
}
