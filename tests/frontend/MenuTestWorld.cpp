/*
 * Builds a small but complete game in code for the menu tests: a splash scene with the shared
 * managers, a menu scene with its widgets and screens, and two short story scenes. The constructor
 * only provides services and registers scenes; Boot starts the game and brings up the menu. The
 * menu scene is built from quests and hotGames as they stand when it loads, so a test changes
 * those and then calls ReloadMenu. The remaining methods look nodes up by name in the active scene
 * and therefore need the menu to be loaded.
 */
#include "MenuTestWorld.h"

#include <gtest/gtest.h>

#include <functional>

#include "ads/AdsManager.h"
#include "audio/AudioClipFiles.h"
#include "catalogue/GameData.h"
#include "catalogue/StoreData.h"
#include "inventory/GameInventory.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "profile/GameEconomy.h"
#include "profile/StaticKey.h"
#include "quests/GameQuests.h"
#include "story/GameStoryAndLevel.h"
#include "support/CodePrefab.h"

namespace frontendtest {
namespace {

// Returns the component and not its new node, so the address can go straight into a field of
// UpdateUI or Menu.
template <class T>
T& Add(platform::SceneNode& parent, const std::string& name) {
    return parent.AddChild(name).AddComponent<T>();
}

// BG / ClaimBtn (not interactable) / ClaimBtnText, BG / QuestDescription, MedalReward
std::shared_ptr<const platform::Prefab> QuestEntry() {
    return std::make_shared<testsupport::CodePrefab>("QuestEntry", [](platform::SceneNode& root) {
        platform::SceneNode& bg = root.AddChild("BG");
        platform::SceneNode& claim = bg.AddChild("ClaimBtn");
        // Starts switched off, so a claim button found usable in a test was enabled by the code
        // that filled the entry.
        claim.AddComponent<platform::UiButton>().interactable = false;
        Add<platform::UiText>(claim, "ClaimBtnText");
        Add<platform::UiText>(bg, "QuestDescription");
        Add<platform::UiText>(root, "MedalReward");
    });
}

// Level / LevelTitle, LevelDescription, LockIcon, Stars / three star images
std::shared_ptr<const platform::Prefab> LevelEntry() {
    return std::make_shared<testsupport::CodePrefab>("LevelEntry", [](platform::SceneNode& root) {
        platform::SceneNode& level = root.AddChild("Level");
        level.AddComponent<platform::UiButton>();
        Add<platform::UiText>(level, "LevelTitle");
        Add<platform::UiText>(level, "LevelDescription");
        level.AddChild("LockIcon");
        platform::SceneNode& stars = level.AddChild("Stars");
        for (const char* star : {"1", "2", "3"}) Add<platform::UiImage>(stars, star);
    });
}

// The levels are default-made; only their number matters here. It must not be negative, since the
// cast to an unsigned size would turn -1 into a huge count.
Story::StoryInformation StoryOf(std::string name, std::string scene, int levels) {
    Story::StoryInformation story;
    story.storyName = std::move(name);
    story.storySceneName = std::move(scene);
    story.allLevelInformation.resize(static_cast<std::size_t>(levels));
    return story;
}

void BuildSplash(platform::Engine& engine, platform::Scene& scene) {
    scene.AddRoot(engine, "GameEconomy").AddComponent<GameEconomy>();
    auto& audio = scene.AddRoot(engine, "AudioClipFiles").AddComponent<AudioClipFiles>();
    // Clip names must match those the constructor registers with the sound player.
    audio.uiButtonClickAudioClip = platform::SoundClip("click");
    audio.backgroundMusicAudioClip = platform::SoundClip("menu_music");
    auto& data = scene.AddRoot(engine, "GameData").AddComponent<GameData>();
    // The second argument of each story is a scene name and has to match the Alpha and Beta scenes
    // added by the constructor. The stories differ in length, 3 and 2 levels, so that a mix-up
    // shows.
    data.allStoryInformation = {StoryOf("Alpha story", "Alpha", 3), StoryOf("Beta story", "Beta", 2)};
    auto& stores = scene.AddRoot(engine, "StoreData").AddComponent<StoreData>();
    Store::StoreInformation guns;
    guns.storeName = "Guns";
    guns.allInventroyInformation.resize(1);
    Store::StoreInformation grenades;
    grenades.storeName = "Garnade";
    grenades.allInventroyInformation.resize(1);
    // Only the grenade gets a price, ammunition and a currency; the gun keeps its default values.
    grenades.allInventroyInformation[0].inventoryPrice = kGrenadePrice;
    grenades.allInventroyInformation[0].inventoryAmmo = 1;
    grenades.allInventroyInformation[0].buyingType = InventoryGame::buyingType::Cash;
    // Position counts: guns are store 0 and grenades store 1.
    stores.allStoreInformation = {guns, grenades};
    platform::SceneNode& ads = scene.AddRoot(engine, "AdsManager");
    ads.AddComponent<AdsManager>().GDPR = &ads.AddChild("GDPR");
}

}  // namespace

// Nothing is started here. The scene builders run when their scene is loaded, and several lambdas
// keep this object's address, so it has to stay in place for as long as the engine may call them.
MenuTestWorld::MenuTestWorld() {

    settings.Set("pages.storeDetails", kStoreDetailsPage);
    settings.Set("pages.developer", kDeveloperPage);
    settings.Set("pages.privacy", kPrivacyPage);
    // Adverts are ready almost at once: no time to initialise and 0.05 seconds to load, well
    // within the 0.25 seconds Boot lets pass.
    platform::ads::AdNetworkOptions quick;
    quick.initializationSeconds = 0.0;
    quick.loadSeconds = 0.05;
    platform::Engine& engine = world.Engine();
    // Work from the client is posted to the engine's main thread instead of being run where it
    // arises. The lambda holds the engine by reference, so the engine must outlive any call of it.
    client_ = std::make_unique<platform::ads::AdClient>(
        [&engine](std::function<void()> work) { engine.MainThread().Post(std::move(work)); }, quick);
    // The services receive plain pointers; the client still belongs to client_ and the settings to
    // this object. They are provided before the start, so the first scene can already find them.
    engine.GetServices().Provide<platform::ads::AdClient>(client_.get());
    engine.GetServices().Provide<platform::Settings>(&settings);
    engine.App().SetApplicationIdentifier(kApplicationId);
    // Every frame passes its real step on to the client. Its load time is counted from these
    // updates, so frames have to run before an advert becomes ready.
    engine.AddFrameListener([this](double realStep) { client_->Update(realStep); });
    EXPECT_TRUE(world.Sound().RegisterClip("click", 0.2f));
    // Two minutes of music, so that it does not simply run out during a test lasting a few
    // seconds.
    EXPECT_TRUE(world.Sound().RegisterClip("menu_music", 120.0f));

    world.AddScene("Splash", BuildSplash);
    // Runs again on each load of the menu, which gives every reload new nodes and a new reading of
    // quests and hotGames.
    world.AddScene("Menu", [this](platform::Engine& e, platform::Scene& scene) {
        platform::SceneNode& uiNode = scene.AddRoot(e, "UpdateUI");
        UpdateUI& ui = uiNode.AddComponent<UpdateUI>();
        ui.menuMedalText = &Add<platform::UiText>(uiNode, "Medal");
        ui.menuCashText = &Add<platform::UiText>(uiNode, "Cash");
        ui.menuStarsText = &Add<platform::UiText>(uiNode, "Stars");
        ui.menuClaimReward = &uiNode.AddChild("ClaimReward");
        // Uses the node stored in menuClaimReward one line above, so these two lines have to keep
        // their order.
        ui.menuClaimRewardText = &Add<platform::UiText>(*ui.menuClaimReward, "Count");
        ui.scoreMedalText = &Add<platform::UiText>(uiNode, "ScoreMedal");
        ui.scoreCashText = &Add<platform::UiText>(uiNode, "ScoreCash");
        ui.scoreTotalKillsText = &Add<platform::UiText>(uiNode, "Kills");
        ui.scoreTotalHeadShotsText = &Add<platform::UiText>(uiNode, "HeadShots");
        ui.scoreOverallAccuracyText = &Add<platform::UiText>(uiNode, "Accuracy");
        ui.scoreLongestShotDistanceText = &Add<platform::UiText>(uiNode, "LongestShot");
        ui.scoreTotalTimePlayedText = &Add<platform::UiText>(uiNode, "TimePlayed");
        ui.scoreTotalMedalsText = &Add<platform::UiText>(uiNode, "TotalMedals");
        // Each setting button carries an image as well as the button, because the image's tint
        // marks which one is chosen. The button is what UpdateUI refers to.
        const auto settingButton = [&uiNode](const char* name) {
            platform::SceneNode& node = uiNode.AddChild(name);
            node.AddComponent<platform::UiImage>();
            return &node.AddComponent<platform::UiButton>();
        };
        ui.soundOn = settingButton("SoundOn");
        ui.soundOff = settingButton("SoundOff");
        ui.musicOn = settingButton("MusicOn");
        ui.musicOff = settingButton("MusicOff");
        ui.graphicHigh = settingButton("GraphicHigh");
        ui.graphicLow = settingButton("GraphicLow");
        ui.autoFireOn = settingButton("AutoFireOn");
        ui.autoFireOff = settingButton("AutoFireOff");
        // Wider than the stored range (0..1), so that the handler's own limits show.
        platform::UiSlider& aim = Add<platform::UiSlider>(uiNode, "Aim");
        aim.SetValueWithoutNotify(0.5f);
        ui.aimSensitivity = &aim;
        // One balance on each of the other screens, to see which builder ran.
        ui.questCashText = &Add<platform::UiText>(uiNode, "QuestCash");
        ui.invCashText = &Add<platform::UiText>(uiNode, "InventoryCash");
        ui.storeCashText = &Add<platform::UiText>(uiNode, "StoreCash");
        ui.levelName = &Add<platform::UiText>(uiNode, "LevelName");
        ui.questContent = &uiNode.AddChild("QuestContent");
        ui.questRef = QuestEntry();
        ui.levelContent = &uiNode.AddChild("LevelContent");
        ui.levelRef = LevelEntry();

        scene.AddRoot(e, "GameQuests").AddComponent<GameQuests>().allQuestsInformation = quests;
        // A single default item is enough for the inventory to have something to hold.
        scene.AddRoot(e, "GameInventory").AddComponent<GameInventory>().allInventoryInformation.resize(1);
        scene.AddRoot(e, "GameStoryAndLevel").AddComponent<GameStoryAndLevel>();
        // Without hot games the whole object is left out, so the default world also covers a menu
        // that runs without that slot.
        if (!hotGames.empty()) {
            platform::SceneNode& promo = scene.AddRoot(e, "HotGames");
            HotGames& slot = promo.AddComponent<HotGames>();
            slot.menuHotGameIcon = &Add<platform::UiImage>(promo, "MenuIcon");
            slot.exitHotGameIcon = &Add<platform::UiImage>(promo, "ExitIcon");
            slot.hotGames = hotGames;
        }

        platform::SceneNode& menuNode = scene.AddRoot(e, "Menu");
        Menu& menu = menuNode.AddComponent<Menu>();
        // Entry i here is paired with kScreenNames[i], so both lists need the same order and
        // length. A swapped pair would put a screen under another's name and mislead every lookup.
        platform::Ref<platform::SceneNode>* screens[] = {
            &menu.menuScreen,    &menu.medalScreen,   &menu.scoreScreen, &menu.inventoryScreen,
            &menu.storyAndLevelScreen, &menu.storeScreen, &menu.settingScreen, &menu.loadingScreen,
            &menu.exitScreen,    &menu.popUpSuccessfulScreen, &menu.popUpFaildScreen};
        // All the screens start hidden, so one found visible was shown by the menu's own code.
        for (std::size_t i = 0; i < kScreenNames.size(); ++i) {
            *screens[i] = &menuNode.AddChild(kScreenNames[i]);
            (*screens[i])->SetActive(false);
        }
        // Has to follow the loop, which is what sets loadingScreen. The bar starts empty, so any
        // fill seen later is progress the menu reported.
        platform::UiImage& bar = Add<platform::UiImage>(*menu.loadingScreen, "Bar");
        bar.filled = true;
        bar.SetFillAmount(0.0f);
        menu.loadingTopImage = &bar;
        menu.loadingScreenProgress = &Add<platform::UiText>(*menu.loadingScreen, "Percent");
        // As the scene file binds the slider to the menu.
        aim.AddListener([target = platform::Ref<Menu>(&menu)](float value) {
            if (Menu* bound = target.Get()) bound->AIMSensitivityButtonClicked(value);
        });
    });
    // Each story scene holds one root with a name of its own, enough to tell which of them was
    // loaded.
    world.AddScene("Alpha", [](platform::Engine& e, platform::Scene& scene) { scene.AddRoot(e, "AlphaLevel"); }, 3);
    world.AddScene("Beta", [](platform::Engine& e, platform::Scene& scene) { scene.AddRoot(e, "BetaLevel"); }, 3);
}

MenuTestWorld::~MenuTestWorld() {
}

// The policy is accepted before the start, because the consent gate would otherwise hold the
// splash. The reload at the end gives tests a menu that began with adverts already loaded and a
// clean log.
void MenuTestWorld::Boot() {
    world.Prefs().SetInt(StaticKey::AcceptPolicy, 1);
    world.Start();
    world.RunSeconds(0.25);  // the consent gate passes and the first adverts load
    ReloadMenu();
}

// The frame after the load lets the new scene start and fill itself. The log is then emptied, so
// that Problems reports only what the test itself causes.
void MenuTestWorld::ReloadMenu() {
    world.LoadScene("Menu");
    world.RunFrames(1);
    (void)world.DrainLog();
}

// Looked up on every call, because a reload replaces the component. A reference kept from before a
// reload must not be used.
Menu& MenuTestWorld::TheMenu() { return *world.Engine().ActiveScene()->FindRoot("Menu")->GetComponent<Menu>(); }

// An unknown name throws with that name in the message, so a misspelt screen ends the test instead
// of reading through a null pointer.
platform::SceneNode& MenuTestWorld::Screen(std::string_view name) {
    platform::SceneNode* screen = world.Engine().ActiveScene()->FindRoot("Menu")->FindChild(name);
    if (screen == nullptr) throw std::runtime_error("no screen " + std::string(name));
    return *screen;
}

// Takes a path below UpdateUI, so nested widgets such as the text under ClaimReward can be
// reached, where Screen looks at direct children only.
platform::SceneNode& MenuTestWorld::Widget(std::string_view name) {
    platform::SceneNode* widget = world.Engine().ActiveScene()->FindRoot("UpdateUI")->FindPath(name);
    if (widget == nullptr) throw std::runtime_error("no widget " + std::string(name));
    return *widget;
}

// Keeps lines that contain " failed: " or start with "Menu:", for instance "Menu: no GameQuests in
// the menu scene". Reading empties the log: the other lines are dropped, and a second call sees
// only what was logged since.
std::vector<std::string> MenuTestWorld::Problems() {
    std::vector<std::string> problems;
    for (std::string& line : world.DrainLog()) {
        if (line.find(" failed: ") != std::string::npos || line.starts_with("Menu:")) problems.push_back(std::move(line));
    }
    return problems;
}

// The id of the latest click sound. Tests compare it before and after an action: a different id
// means that another click was played.
int MenuTestWorld::LastClick() { return AudioClipFiles::instance(world.Engine())->uiButtonSoundFileId; }

// Names come in the order of kScreenNames, whatever order the screens were opened in, so expected
// lists must follow that order.
std::vector<std::string> MenuTestWorld::VisibleScreens() {
    std::vector<std::string> visible;
    for (const std::string& name : kScreenNames) {
        if (Screen(name).ActiveSelf()) visible.push_back(name);
    }
    return visible;
}

}  // namespace frontendtest
