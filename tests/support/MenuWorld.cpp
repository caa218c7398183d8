/*
 * Builds a small playable version of the menu's game for tests and gives them ways to drive and
 * read it. The constructor registers the splash, the menu and one scene per story as build
 * functions that capture this object and read the catalogue when they run. Start takes the world
 * through the splash into the menu, so it comes before anything that looks up a menu object or a
 * component. Tests then click by path and read texts, screens and log lines back. The log is one
 * shared stream that each reader empties.
 */
#include "support/MenuWorld.h"

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>

#include "ads/AdsManager.h"
#include "audio/AudioClipFiles.h"
#include "catalogue/GameData.h"
#include "catalogue/StoreData.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "profile/GameEconomy.h"
#include "profile/StaticKey.h"
#include "support/CodePrefab.h"
#include "support/WorldAdverts.h"

namespace testsupport {

namespace {

// Frames a background load of a story's scene takes to prepare.
constexpr int kStoryScenePrepareFrames = 3;
// Splash time in which the consent passes and the first adverts load.
constexpr double kSplashSeconds = 0.25;

// Returns the object and not its text, so that callers can fetch the component or ignore it.
// Button below does the same.
platform::SceneNode& Label(platform::SceneNode& parent, std::string name) {
    platform::SceneNode& node = parent.AddChild(std::move(name));
    node.AddComponent<platform::UiText>();
    return node;
}

platform::SceneNode& Button(platform::SceneNode& parent, std::string name) {
    platform::SceneNode& node = parent.AddChild(std::move(name));
    node.AddComponent<platform::UiImage>();
    node.AddComponent<platform::UiButton>();
    return node;
}

// The object name of an UpdateUI widget: its field's name with a capital first letter.
std::string WidgetName(std::string_view field) {
    // The field "menuCashText" gives "MenuCashText". The name must not be empty, because front()
    // is undefined on an empty string. The cast to unsigned char is needed because toupper is
    // undefined for negative values other than EOF.
    std::string name(field);
    name.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(name.front())));
    return name;
}

// StoreBtn (button, image) / Text
std::shared_ptr<const platform::Prefab> StoreTabTemplate() {
    return std::make_shared<CodePrefab>("StoreTab", [](platform::SceneNode& root) { Label(Button(root, "StoreBtn"), "Text"); });
}

// Inventory (button, image) / ItemIcon, Title/Text, BuyInfo/{AmountText, CashImage, MedalImage},
// SelectInfo/InfoText
std::shared_ptr<const platform::Prefab> InventoryEntryTemplate() {
    return std::make_shared<CodePrefab>("InventoryEntry", [](platform::SceneNode& root) {
        platform::SceneNode& button = Button(root, "Inventory");
        button.AddChild("ItemIcon").AddComponent<platform::UiImage>();
        Label(button.AddChild("Title"), "Text");
        platform::SceneNode& buyInfo = button.AddChild("BuyInfo");
        Label(buyInfo, "AmountText");
        // Both currency images start inactive, so one that shows was switched on after the entry
        // was made.
        buyInfo.AddChild("CashImage").SetActive(false);
        buyInfo.AddChild("MedalImage").SetActive(false);
        Label(button.AddChild("SelectInfo"), "InfoText");
    });
}

// StoryBtn (button, image) / Text
std::shared_ptr<const platform::Prefab> StoryEntryTemplate() {
    return std::make_shared<CodePrefab>("StoryEntry", [](platform::SceneNode& root) { Label(Button(root, "StoryBtn"), "Text"); });
}

// Level (button, image) / LevelTitle, LevelDescription, LockIcon, Stars / `starImages` images
std::shared_ptr<const platform::Prefab> LevelEntryTemplate(int starImages) {
    // The count is captured by value, so the function does not depend on the parameter still being
    // there when it runs.
    return std::make_shared<CodePrefab>("LevelEntry", [starImages](platform::SceneNode& root) {
        platform::SceneNode& button = Button(root, "Level");
        Label(button, "LevelTitle");
        Label(button, "LevelDescription");
        button.AddChild("LockIcon");
        platform::SceneNode& stars = button.AddChild("Stars");
        // The images share the name "Star" and differ by position alone. Each starts in the
        // unearned colour, so an earned one can be told by its colour.
        for (int i = 0; i < starImages; ++i) stars.AddChild("Star").AddComponent<platform::UiImage>().color = kUnearnedStar;
    });
}

// BG / ClaimBtn (button, image; not interactable) / ClaimBtnText, BG / QuestDescription, MedalReward
std::shared_ptr<const platform::Prefab> QuestEntryTemplate() {
    return std::make_shared<CodePrefab>("QuestEntry", [](platform::SceneNode& root) {
        platform::SceneNode& background = root.AddChild("BG");
        platform::SceneNode& claim = Button(background, "ClaimBtn");
        // Starts off, so a claim button that can be pressed was enabled by later code.
        claim.GetComponent<platform::UiButton>()->interactable = false;
        Label(claim, "ClaimBtnText");
        Label(background, "QuestDescription");
        Label(root, "MedalReward");
    });
}

}  // namespace

InventoryGame::InventoryInformation Item(std::string title, int price, InventoryGame::buyingType currency, int ammo,
                                         InventoryGame::gunType slot, int gearIndex) {
    InventoryGame::InventoryInformation item;
    // The description and the sprite name are built from the title before it is moved away below:
    // "AK" gives "AK description" and "AK_sprite".
    item.inventoryDescription = title + " description";
    item.inventorySprite.name = title + "_sprite";
    item.inventoryTitle = std::move(title);
    item.inventoryPrice = price;
    item.buyingType = currency;
    item.inventoryAmmo = ammo;
    item.gunType = slot;
    item.GearWeaponOrderIndex = gearIndex;
    return item;
}

Store::StoreInformation StoreOf(std::string name, std::vector<InventoryGame::InventoryInformation> items) {
    Store::StoreInformation store;
    store.storeName = std::move(name);
    store.allInventroyInformation = std::move(items);
    return store;
}

Story::StoryInformation StoryOf(std::string name, int levels) {
    Story::StoryInformation story;
    // The picture and scene names are taken first, because the name is moved into the story two
    // lines down.
    story.storyImage.name = name + "_picture";
    story.storySceneName = name;
    story.storyName = std::move(name);
    for (int i = 0; i < levels; ++i) {
        Level::LevelInformation level;
        // Reads the story's own name, as the parameter has been moved from. Numbering starts at 0:
        // "City" with 4 levels gets "City 0" to "City 3", described as "about City 0" and so on.
        level.levelTitle = story.storyName + " " + std::to_string(i);
        level.levelDescription = "about " + level.levelTitle;
        story.allLevelInformation.push_back(level);
    }
    return story;
}

Quests::QuestsInformation Quest(Quests::questType type, int target, int reward, std::string description) {
    Quests::QuestsInformation quest;
    quest.questType = type;
    quest.target = target;
    quest.reward = reward;
    quest.questsDescription = std::move(description);
    return quest;
}

MenuCatalogue DefaultCatalogue() {
    using InventoryGame::buyingType;
    using InventoryGame::gunType;
    MenuCatalogue catalogue;
    catalogue.guns = {Item("AK", 100, buyingType::Cash, 0, gunType::Primary, 2),
                      Item("Pistol", 3, buyingType::Medal, 0, gunType::Secondary, 4),
                      Item("Sniper", 300, buyingType::Cash, 0, gunType::Primary, 5)};
    // StoreOf takes its items by value, so the gun store gets a copy and the guns list stays
    // whole. Changing one of them later does not change the other, and a test that needs them to
    // agree must change both.
    catalogue.stores = {StoreOf("Guns", catalogue.guns),
                        StoreOf("Garnade", {Item("Grenades", 50, buyingType::Cash, 3), Item("Bag", 2, buyingType::Medal, 5),
                                            Item("Crate", 120, buyingType::Cash, 10)}),
                        StoreOf("Health", {Item("Kit", 40, buyingType::Cash, 1), Item("Medic", 1, buyingType::Medal, 2),
                                           Item("Box", 100, buyingType::Cash, 3)})};
    catalogue.stories = {StoryOf("City", 4), StoryOf("Desert", 6)};
    catalogue.quests = {Quest(Quests::questType::Kill, 50, 3, "Kill 50 enemies"),
                        Quest(Quests::questType::HeadShot, 10, 2, "10 head shots"),
                        Quest(Quests::questType::Level, 5, 4, "Complete 5 levels")};
    return catalogue;
}

// Story scenes are registered here from the catalogue as it is now, so a story added to the
// catalogue later has no scene to load. The other builders read the catalogue when they run.
MenuWorld::MenuWorld(MenuCatalogue menuCatalogue) : catalogue(std::move(menuCatalogue)) {
    settings.Set("pages.storeDetails", kStoreDetailsPage);
    settings.Set("pages.developer", kDeveloperPage);
    settings.Set("pages.privacy", kPrivacyPage);
    platform::Engine& engine = world.Engine();
    client_ = ConnectAdClient(world);
    engine.GetServices().Provide<platform::Settings>(&settings);
    engine.App().SetApplicationIdentifier(kApplicationId);
    // The clip names must match those the splash builder gives to AudioClipFiles below. A refused
    // clip is reported as a test failure, but construction goes on.
    EXPECT_TRUE(world.Sound().RegisterClip("click", 0.2f));
    EXPECT_TRUE(world.Sound().RegisterClip("menu_music", 120.0f));

    world.AddScene("Splash", [this](platform::Engine& e, platform::Scene& scene) {
        scene.AddRoot(e, "GameEconomy").AddComponent<GameEconomy>();
        auto& audio = scene.AddRoot(e, "AudioClipFiles").AddComponent<AudioClipFiles>();
        audio.uiButtonClickAudioClip = platform::SoundClip("click");
        audio.backgroundMusicAudioClip = platform::SoundClip("menu_music");
        scene.AddRoot(e, "GameData").AddComponent<GameData>().allStoryInformation = catalogue.stories;
        scene.AddRoot(e, "StoreData").AddComponent<StoreData>().allStoreInformation = catalogue.stores;
        platform::SceneNode& ads = scene.AddRoot(e, "AdsManager");
        // The panel hangs under the ads object, so it is part of the same tree as the component
        // that refers to it.
        ads.AddComponent<AdsManager>().GDPR = &ads.AddChild("GDPR");
    });

    world.AddScene("Menu", [this](platform::Engine& e, platform::Scene& scene) {
        platform::SceneNode& root = scene.AddRoot(e, "UpdateUI");
        UpdateUI& ui = root.AddComponent<UpdateUI>();
        // This helper and the three after it make a child of the root and bind a field of the UI
        // to it. The field is passed twice, as a member and as text, and the two must be spelled
        // alike: tests find the widget by the path made from the text, so a slip would leave the
        // field bound to an object of another name.
        const auto label = [&root](platform::Ref<platform::UiText>& widget, const char* field) {
            widget = Label(root, WidgetName(field)).GetComponent<platform::UiText>();
        };
        // Binds the button component; the object also has an image.
        const auto button = [&root](platform::Ref<platform::UiButton>& widget, const char* field) {
            widget = Button(root, WidgetName(field)).GetComponent<platform::UiButton>();
        };
        const auto image = [&root](platform::Ref<platform::UiImage>& widget, const char* field) {
            widget = &root.AddChild(WidgetName(field)).AddComponent<platform::UiImage>();
        };
        // Binds the object itself, for fields that refer to a whole object and not to one
        // component.
        const auto object = [&root](platform::Ref<platform::SceneNode>& widget, const char* field) {
            widget = &root.AddChild(WidgetName(field));
        };

        // The main menu's header.
        label(ui.menuMedalText, "menuMedalText");
        label(ui.menuCashText, "menuCashText");
        label(ui.menuStarsText, "menuStarsText");
        // The reward's text, made next, is its sibling under the root and not its child, so hiding
        // this object does not hide the text.
        object(ui.menuClaimReward, "menuClaimReward");
        label(ui.menuClaimRewardText, "menuClaimRewardText");
        // The lifetime statistics.
        label(ui.scoreMedalText, "scoreMedalText");
        label(ui.scoreCashText, "scoreCashText");
        label(ui.scoreTotalKillsText, "scoreTotalKillsText");
        label(ui.scoreTotalHeadShotsText, "scoreTotalHeadShotsText");
        label(ui.scoreOverallAccuracyText, "scoreOverallAccuracyText");
        label(ui.scoreLongestShotDistanceText, "scoreLongestShotDistanceText");
        label(ui.scoreTotalTimePlayedText, "scoreTotalTimePlayedText");
        label(ui.scoreTotalMedalsText, "scoreTotalMedalsText");
        // The settings.
        button(ui.soundOn, "soundOn");
        button(ui.soundOff, "soundOff");
        button(ui.musicOn, "musicOn");
        button(ui.musicOff, "musicOff");
        button(ui.graphicHigh, "graphicHigh");
        button(ui.graphicLow, "graphicLow");
        button(ui.autoFireOn, "autoFireOn");
        button(ui.autoFireOff, "autoFireOff");
        // Wider than the stored range (0..1), so that the handler's own limits show.
        platform::UiSlider& aim = root.AddChild(WidgetName("aimSensitivity")).AddComponent<platform::UiSlider>();
        // Sets the start value without calling listeners. The menu's own listener is added at the
        // end of this builder, once the menu exists.
        aim.SetValueWithoutNotify(0.5f);
        ui.aimSensitivity = &aim;
        // The store and inventory.
        object(ui.storeContent, "storeContent");
        // Each of the four list templates is made anew whenever this scene is built, so two loads
        // of the menu do not share one.
        ui.storeBtnRef = StoreTabTemplate();
        ui.storeBtnActiveColor = kActiveTab;
        ui.storeBtnDeactiveColor = kInactiveTab;
        label(ui.invMedalText, "invMedalText");
        label(ui.invCashText, "invCashText");
        label(ui.invGernadeText, "invGernadeText");
        label(ui.invHealthText, "invHealthText");
        label(ui.invArmorText, "invArmorText");
        object(ui.inventoryContent, "inventoryContent");
        ui.inventoryRef = InventoryEntryTemplate();
        image(ui.mainGunImage, "mainGunImage");
        label(ui.gunHeading, "gunHeading");
        label(ui.gunTitle, "gunTitle");
        label(ui.gunDescription, "gunDescription");
        label(ui.gunPriceValue, "gunPriceValue");
        // These two fields hold the object and not its button component, so the button helper
        // above does not fit them.
        ui.gunBuyButton = &Button(root, WidgetName("gunBuyButton"));
        ui.gunUseButton = &Button(root, WidgetName("gunUseButton"));
        object(ui.gunTypeInfo, "gunTypeInfo");
        // Must follow the line that binds gunTypeInfo, as it adds the text to that object. The
        // text is then found at "GunTypeInfo/Text".
        Label(*ui.gunTypeInfo, "Text");
        label(ui.storeMedalText, "storeMedalText");
        label(ui.storeCashText, "storeCashText");
        // The stories and their levels.
        object(ui.storyContent, "storyContent");
        ui.storyRef = StoryEntryTemplate();
        // The two pictures are given nothing but names, and these tell a normal story entry from a
        // selected one.
        ui.storyNormalImage.name = "story_normal";
        ui.storySelecedImage.name = "story_selected";
        object(ui.levelContent, "levelContent");
        // The star count is fixed when the scene is built: the catalogue's default of 3 gives each
        // level entry three "Star" images.
        ui.levelRef = LevelEntryTemplate(catalogue.starImages);
        ui.starColor = kEarnedStar;
        label(ui.levelName, "levelName");
        label(ui.levelDescription, "levelDescription");
        image(ui.levelImage, "levelImage");
        button(ui.levelPlayButton, "levelPlayButton");
        // The quests.
        object(ui.questContent, "questContent");
        ui.questRef = QuestEntryTemplate();
        label(ui.questMedalText, "questMedalText");
        label(ui.questCashText, "questCashText");

        // Quests and guns are read from the catalogue at each build, so a change made to it after
        // Start shows after ReloadMenu.
        scene.AddRoot(e, "GameQuests").AddComponent<GameQuests>().allQuestsInformation = catalogue.quests;
        scene.AddRoot(e, "GameInventory").AddComponent<GameInventory>().allInventoryInformation = catalogue.guns;
        scene.AddRoot(e, "GameStoryAndLevel").AddComponent<GameStoryAndLevel>();

        platform::SceneNode& menuNode = scene.AddRoot(e, "Menu");
        Menu& menu = menuNode.AddComponent<Menu>();
        // Goes through the menu's own table of screens, so a screen added there gets its object
        // here too. Each object takes the field's name unchanged, unlike the widgets:
        // "inventoryScreen" is found at "/Menu/inventoryScreen". All start hidden, which leaves it
        // to the menu to show the first one.
        for (const Menu::Screen& screen : Menu::kScreens) {
            platform::SceneNode& node = menuNode.AddChild(std::string(screen.field));
            node.SetActive(false);
            // The table holds pointers to members, so this sets the field that belongs to the
            // screen's name.
            menu.*screen.member = &node;
        }
        // Relies on the loop above having bound loadingScreen, since nothing else in this builder
        // does.
        platform::UiImage& bar = menu.loadingScreen->AddChild("Bar").AddComponent<platform::UiImage>();
        bar.filled = true;
        bar.SetFillAmount(0.0f);
        menu.loadingTopImage = &bar;
        menu.loadingScreenProgress = Label(*menu.loadingScreen, "Percent").GetComponent<platform::UiText>();
        // As the scene file binds the slider to the menu.
        aim.AddListener([target = platform::Ref<Menu>(&menu)](float value) {
            // The reference is resolved at each call, so a slider change that comes when the menu
            // is gone does nothing.
            if (Menu* bound = target.Get()) bound->AIMSensitivityButtonClicked(value);
        });
    });

    for (const Story::StoryInformation& story : catalogue.stories) {
        // A named copy for the function to capture, because the loop's story is a reference that
        // the function must not rely on later. The scene "City" gets a single root, "CityLevel".
        const std::string levelName = story.storySceneName + "Level";
        world.AddScene(
            story.storySceneName,
            [levelName](platform::Engine& e, platform::Scene& scene) { scene.AddRoot(e, levelName); },
            kStoryScenePrepareFrames);
    }
}

MenuWorld::~MenuWorld() = default;

// Writes the values straight into the profile, replacing what these keys held and leaving other
// keys alone.
void MenuWorld::FirstRunProfile() {
    SetPref(StaticKey::Cash, 200);
    SetPref(StaticKey::Medal, 5);
    SetPref(StaticKey::Grenade, 5);
    SetPref(StaticKey::Health, 2);
    SetPref(StaticKey::Armor, 2);
    SetPref(StaticKey::ItemBuyStatusKey(0, 0), 1);
    // 2 is the gear index of the AK in the default catalogue, and -1 is the index of no item
    // there. A test with other guns may need other values.
    SetPref(StaticKey::GearPrimaryWeapon, 2);
    SetPref(StaticKey::GearSecondaryWeapon, -1);
}

std::vector<std::string> MenuWorld::Start() {
    // Written before the world starts, so that the splash already finds the consent. In the same
    // way, a preference the splash should see must be set before this call.
    SetPref(StaticKey::AcceptPolicy, 1);
    world.Start();
    world.RunSeconds(kSplashSeconds);
    world.LoadScene("Menu");
    // The load is followed by one frame, in which the new scene's components first run; the log is
    // drained after it, so it covers the splash and the menu together.
    world.RunFrames(1);
    return world.DrainLog();
}

void MenuWorld::StartOnInventoryScreen() {
    (void)Start();
    // Switches the screen on directly, without a click or the menu's own handlers, so the main
    // screen stays on beneath it and no click sound is played.
    TheMenu().inventoryScreen->SetActive(true);
}

// The splash does not run again, so its singletons keep their state. References taken earlier from
// Ui, At and the like should be fetched anew after this.
void MenuWorld::ReloadMenu() {
    world.LoadScene("Menu");
    world.RunFrames(1);
    (void)world.DrainLog();
}

// A missing path throws in At, before any click is tried.
void MenuWorld::Click(std::string_view path) { Click(At(path)); }

void MenuWorld::Click(platform::SceneNode& node) {
    platform::UiButton* button = node.GetComponent<platform::UiButton>();
    // The assertion returns from this function alone, so the calling test goes on after the
    // failure unless it checks for one.
    ASSERT_NE(button, nullptr) << node.Name() << " is no button";
    bool taken = false;
    // If the handler throws, Input catches it and the assignment never happens. The flag then
    // stays false and the check below reports a refused click, while the log holds the error line.
    world.Input("click", [&] { taken = button->Click(); });
    EXPECT_TRUE(taken) << node.Name() << " refused the click";
}

// These accessors look the component up at each call, so they follow a reload of the menu. They
// dereference the result unchecked, which makes a loaded menu their precondition.
UpdateUI& MenuWorld::Ui() { return *UpdateUI::instance(world.Engine()); }
Menu& MenuWorld::TheMenu() { return *world.Engine().FindComponent<Menu>(); }
GameInventory& MenuWorld::Inventory() { return *GameInventory::instance(world.Engine()); }
GameStoryAndLevel& MenuWorld::Stories() { return *GameStoryAndLevel::instance(world.Engine()); }
GameQuests& MenuWorld::Quests() { return *GameQuests::instance(world.Engine()); }

platform::SceneNode& MenuWorld::At(std::string_view path) {
    platform::SceneNode* node = nullptr;
    // A leading slash searches from the roots of the loaded scenes, as in "/Menu/storeScreen".
    // Other paths start below the UpdateUI object, so "StoreContent" must not name "UpdateUI"
    // first.
    if (path.starts_with("/")) {
        node = world.Engine().FindByPath(path);
    } else {
        node = Ui().Node().FindPath(path);
    }
    if (node == nullptr) {
        ADD_FAILURE() << "no object at " << path;
        // A reference has to be returned and there is no object to refer to, so the call throws
        // after recording the failure, which ends the test's current step.
        throw std::runtime_error("no object at " + std::string(path));
    }
    return *node;
}

std::string MenuWorld::Text(std::string_view path) {
    platform::UiText* label = At(path).GetComponent<platform::UiText>();
    if (label == nullptr) {
        ADD_FAILURE() << path << " has no text";
        // An object without text records a failure and yields an empty string, so the test goes
        // on; a missing object throws in At instead.
        return {};
    }
    return label->text;
}

std::vector<std::string> MenuWorld::ChildNames(std::string_view path) {
    std::vector<std::string> names;
    // Lists direct children in order, hidden ones included. Names may repeat: the stars of a
    // default level entry give "Star" three times.
    for (const auto& child : At(path).Children()) names.push_back(child->Name());
    return names;
}

std::vector<std::string> MenuWorld::VisibleScreens() {
    std::vector<std::string> visible;
    for (const Menu::Screen& screen : Menu::kScreens) {
        const std::string name(screen.field);
        // Looks at the screen's own switch and not at its parents'. Screens may overlap, so the
        // result can hold several names, such as the main and inventory screens after
        // StartOnInventoryScreen.
        if (At("/Menu/" + name).ActiveSelf()) visible.push_back(name);
    }
    return visible;
}

// Needs the splash to have run, as that scene creates AudioClipFiles. Compare the id from before
// an action with the one after it to see whether a click sounded.
int MenuWorld::LastClick() { return AudioClipFiles::instance(world.Engine())->uiButtonSoundFileId; }

std::vector<std::string> MenuWorld::Log() {
    std::vector<std::string> lines;
    for (std::string& line : world.DrainLog()) {
        // Both parts must match, so "HandleAdLoaded event received" is dropped while a line that
        // merely begins with "Handle" is kept.
        const bool adEvent = line.starts_with("Handle") && line.find(" event received") != std::string::npos;
        if (!adEvent) lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> MenuWorld::Problems() {
    std::vector<std::string> problems;
    // Draining empties the log, so lines that do not match are lost to a later Log call, and lines
    // already taken by Log are not seen here. A test that needs both views should take Log and
    // search it.
    for (std::string& line : world.DrainLog()) {
        // " failed: " may stand anywhere in a line, but "Menu:" counts just at its start.
        if (line.find(" failed: ") != std::string::npos || line.starts_with("Menu:")) problems.push_back(std::move(line));
    }
    return problems;
}

}  // namespace testsupport
