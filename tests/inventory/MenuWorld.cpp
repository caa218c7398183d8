/*
 * Builds a complete menu scene in code and gives tests short ways to drive and read it. A
 * catalogue supplies guns, stores, stories and quests; the constructor registers a scene builder
 * that copies them into components and connects the fields of UpdateUI and Menu to new nodes.
 * Start loads and opens that scene, so profile values that the first build should see have to be
 * written before it. After that, clicks and reads go through At, which turns a path into a node.
 * The component accessors dereference live objects and therefore need a started world.
 */
#include "inventory/MenuWorld.h"

#include "audio/AudioClipFiles.h"
#include "catalogue/GameData.h"
#include "catalogue/StoreData.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "profile/GameEconomy.h"
#include "profile/StaticKey.h"
#include "support/CodePrefab.h"

namespace menutest {

namespace {

// The node is returned, not the text component, so that calls can be nested and the result can be
// passed on to Widget.
platform::SceneNode& Label(platform::SceneNode& parent, std::string name) {
    platform::SceneNode& node = parent.AddChild(std::move(name));
    node.AddComponent<platform::UiText>();
    return node;
}

// The image comes with the button because the tint of a tab is set on the button's own node.
platform::SceneNode& Button(platform::SceneNode& parent, std::string name) {
    platform::SceneNode& node = parent.AddChild(std::move(name));
    node.AddComponent<platform::UiImage>();
    node.AddComponent<platform::UiButton>();
    return node;
}

// Converts the node returned by Label or Button into the component pointer that the screen's
// fields expect. The result is null if the node lacks that component, so the type must match the
// helper used.
template <class T>
T* Widget(platform::SceneNode& node) {
    return node.GetComponent<T>();
}

}  // namespace

// The button sits one level below the template root. The screen code names both after the entry's
// index, which gives paths such as StoreContent/1/1.
std::shared_ptr<const platform::Prefab> StoreTabTemplate() {
    return std::make_shared<testsupport::CodePrefab>("StoreTab", [](platform::SceneNode& root) {
        // The inner call runs first and returns the new button, so the text becomes a child of the
        // button and not of the root.
        Label(Button(root, "StoreBtn"), "Text");
    });
}

// Everything below the button is found by name, so these child names have to agree with the ones
// the screen code looks up. Only the button itself is renamed after the copy is made.
std::shared_ptr<const platform::Prefab> InventoryEntryTemplate() {
    return std::make_shared<testsupport::CodePrefab>("InventoryEntry", [](platform::SceneNode& root) {
        platform::SceneNode& button = Button(root, "Inventory");
        button.AddChild("ItemIcon").AddComponent<platform::UiImage>();
        Label(button.AddChild("Title"), "Text");
        platform::SceneNode& buyInfo = button.AddChild("BuyInfo");
        Label(buyInfo, "AmountText");
        // Both currency icons start hidden, so an icon found visible was switched on for the
        // item's own currency.
        buyInfo.AddChild("CashImage").SetActive(false);
        buyInfo.AddChild("MedalImage").SetActive(false);
        Label(button.AddChild("SelectInfo"), "InfoText");
    });
}

std::shared_ptr<const platform::Prefab> StoryEntryTemplate() {
    return std::make_shared<testsupport::CodePrefab>("StoryEntry", [](platform::SceneNode& root) {
        Label(Button(root, "StoryBtn"), "Text");
    });
}

// The number of star images can be varied to try entries with fewer or more stars than usual. It
// is captured by value, because the function that builds the nodes runs after this one has
// returned.
std::shared_ptr<const platform::Prefab> LevelEntryTemplate(int starImages) {
    return std::make_shared<testsupport::CodePrefab>("LevelEntry", [starImages](platform::SceneNode& root) {
        platform::SceneNode& button = Button(root, "Level");
        Label(button, "LevelTitle");
        Label(button, "LevelDescription");
        button.AddChild("LockIcon");
        platform::SceneNode& stars = button.AddChild("Stars");
        // The stars start in the unearned colour, so an earned one can be told by its change of
        // colour. A count of 0 leaves the Stars node without children.
        for (int i = 0; i < starImages; ++i) stars.AddChild("Star").AddComponent<platform::UiImage>().color = kUnearnedStar;
    });
}

// The claim button and the description belong to BG, while the reward text is a direct child of
// the root. Quest paths therefore differ in depth, as in 0/BG/0/ClaimBtnText and 0/MedalReward.
std::shared_ptr<const platform::Prefab> QuestEntryTemplate() {
    return std::make_shared<testsupport::CodePrefab>("QuestEntry", [](platform::SceneNode& root) {
        platform::SceneNode& background = root.AddChild("BG");
        platform::SceneNode& claim = Button(background, "ClaimBtn");
        // The button starts disabled, so a quest that can be claimed has to have it enabled by the
        // quest code.
        claim.GetComponent<platform::UiButton>()->interactable = false;
        Label(claim, "ClaimBtnText");
        Label(background, "QuestDescription");
        Label(root, "MedalReward");
    });
}

// The description and the sprite name are derived from the title, so "AK" gives "AK description"
// and "AK_sprite". A text or picture from the wrong item is then recognisable in a failed
// comparison.
InventoryGame::InventoryInformation Item(std::string title, int price, InventoryGame::buyingType currency, int ammo,
                                         InventoryGame::gunType slot, int gearIndex) {
    InventoryGame::InventoryInformation item;
    item.inventoryDescription = title + " description";
    item.inventorySprite.name = title + "_sprite";
    // The title is moved away here, so the two values built from it have to come first.
    item.inventoryTitle = std::move(title);
    item.inventoryPrice = price;
    item.buyingType = currency;
    item.inventoryAmmo = ammo;
    item.gunType = slot;
    item.GearWeaponOrderIndex = gearIndex;
    return item;
}

// The list is taken by value: a caller that passes a named list keeps its own copy, while a
// temporary one is moved in.
Store::StoreInformation StoreOf(std::string name, std::vector<InventoryGame::InventoryInformation> items) {
    Store::StoreInformation store;
    store.storeName = std::move(name);
    store.allInventroyInformation = std::move(items);
    return store;
}

Story::StoryInformation StoryOf(std::string name, int levels) {
    Story::StoryInformation story;
    // The picture name has to be made before the name is moved into the story on the next line.
    story.storyImage.name = name + "_picture";
    story.storyName = std::move(name);
    for (int i = 0; i < levels; ++i) {
        Level::LevelInformation level;
        // The title is built from story.storyName, since the parameter has been emptied by now.
        // StoryOf("City", 4) gives "City 0" to "City 3", with descriptions such as "about City 0".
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

// The catalogue is returned by value, so a test can rename a store or shorten a list in its own
// copy before passing it to MenuWorld.
MenuCatalogue DefaultCatalogue() {
    using InventoryGame::buyingType;
    using InventoryGame::gunType;
    MenuCatalogue catalogue;
    // The gear indexes 2, 4 and 5 differ from the list positions 0, 1 and 2, so code that stores
    // one in place of the other is caught.
    catalogue.guns = {Item("AK", 100, buyingType::Cash, 0, gunType::Primary, 2),
                      Item("Pistol", 3, buyingType::Medal, 0, gunType::Secondary, 4),
                      Item("Sniper", 300, buyingType::Cash, 0, gunType::Primary, 5)};
    // The first store reuses the gun list, so the guns have to be filled in before this line.
    // Store 0 and GameInventory then agree on what an index means. All three stores mix cash and
    // medal prices.
    catalogue.stores = {StoreOf("Guns", catalogue.guns),
                        StoreOf("Garnade", {Item("Grenades", 50, buyingType::Cash, 3), Item("Bag", 2, buyingType::Medal, 5),
                                            Item("Crate", 120, buyingType::Cash, 10)}),
                        StoreOf("Health", {Item("Kit", 40, buyingType::Cash, 1), Item("Medic", 1, buyingType::Medal, 2),
                                           Item("Box", 100, buyingType::Cash, 3)})};
    // The different level counts, 4 and 6, show whether the level list really follows the selected
    // story.
    catalogue.stories = {StoryOf("City", 4), StoryOf("Desert", 6)};
    // Each quest has its own type, target and reward, so a value taken from the wrong quest does
    // not match by chance.
    catalogue.quests = {Quest(Quests::questType::Kill, 50, 3, "Kill 50 enemies"),
                        Quest(Quests::questType::HeadShot, 10, 2, "10 head shots"),
                        Quest(Quests::questType::Level, 5, 4, "Complete 5 levels")};
    return catalogue;
}

// The builder captures this object and reads the catalogue when it runs, not when it is
// registered. The MenuWorld must therefore stay at the same address and outlive the loading of its
// scenes.
MenuWorld::MenuWorld(MenuCatalogue menuCatalogue) : catalogue(std::move(menuCatalogue)) {
    world.AddScene("Menu", [this](platform::Engine& engine, platform::Scene& scene) {
        scene.AddRoot(engine, "GameData").AddComponent<GameData>().allStoryInformation = catalogue.stories;
        scene.AddRoot(engine, "StoreData").AddComponent<StoreData>().allStoreInformation = catalogue.stores;
        scene.AddRoot(engine, "GameEconomy").AddComponent<GameEconomy>();
        // LastClickId reads its sound id from this same component, so the scene needs it even in
        // tests that are not about sound.
        scene.AddRoot(engine, "AudioClipFiles").AddComponent<AudioClipFiles>().uiButtonClickAudioClip =
            platform::SoundClip("click");

        // The widgets are added below this root, which is what lets At accept short paths such as
        // "GunTitle".
        platform::SceneNode& root = scene.AddRoot(engine, "UpdateUI");
        UpdateUI& ui = root.AddComponent<UpdateUI>();
        ui.menuClaimReward = &root.AddChild("ClaimReward");
        ui.menuClaimRewardText = Widget<platform::UiText>(Label(root, "ClaimRewardText"));
        ui.menuMedalText = Widget<platform::UiText>(Label(root, "MenuMedalText"));
        ui.menuCashText = Widget<platform::UiText>(Label(root, "MenuCashText"));
        ui.menuStarsText = Widget<platform::UiText>(Label(root, "MenuStarsText"));

        // The content nodes are left empty and the templates are set beside them; the entries are
        // created by the code under test.
        ui.storeContent = &root.AddChild("StoreContent");
        ui.storeBtnRef = StoreTabTemplate();
        ui.storeBtnActiveColor = kActiveTab;
        ui.storeBtnDeactiveColor = kInactiveTab;
        ui.invMedalText = Widget<platform::UiText>(Label(root, "InvMedalText"));
        ui.invCashText = Widget<platform::UiText>(Label(root, "InvCashText"));
        ui.invGernadeText = Widget<platform::UiText>(Label(root, "InvGernadeText"));
        ui.invHealthText = Widget<platform::UiText>(Label(root, "InvHealthText"));
        ui.invArmorText = Widget<platform::UiText>(Label(root, "InvArmorText"));
        ui.inventoryContent = &root.AddChild("InventoryContent");
        ui.inventoryRef = InventoryEntryTemplate();
        ui.mainGunImage = &root.AddChild("MainGunImage").AddComponent<platform::UiImage>();
        ui.gunHeading = Widget<platform::UiText>(Label(root, "GunHeading"));
        ui.gunTitle = Widget<platform::UiText>(Label(root, "GunTitle"));
        ui.gunDescription = Widget<platform::UiText>(Label(root, "GunDescription"));
        ui.gunPriceValue = Widget<platform::UiText>(Label(root, "GunPriceValue"));
        // The buy and use buttons are held as nodes because they are shown and hidden as a whole.
        // The play button further down is held as a UiButton component instead.
        ui.gunBuyButton = &Button(root, "GunBuyButton");
        ui.gunUseButton = &Button(root, "GunUseButton");
        // The badge field points to the container, so hiding it hides the text too. The label is
        // read separately as GunTypeInfo/Text.
        platform::SceneNode& badge = root.AddChild("GunTypeInfo");
        Label(badge, "Text");
        ui.gunTypeInfo = &badge;
        ui.storeMedalText = Widget<platform::UiText>(Label(root, "StoreMedalText"));
        ui.storeCashText = Widget<platform::UiText>(Label(root, "StoreCashText"));

        ui.storyContent = &root.AddChild("StoryContent");
        ui.storyRef = StoryEntryTemplate();
        // Different names let a test tell from the image which of the two states a story button is
        // in.
        ui.storyNormalImage.name = "story_normal";
        ui.storySelecedImage.name = "story_selected";
        ui.levelContent = &root.AddChild("LevelContent");
        // The star count comes from the catalogue, so a test can change it without building its
        // own template.
        ui.levelRef = LevelEntryTemplate(catalogue.starImages);
        ui.starColor = kEarnedStar;
        ui.levelName = Widget<platform::UiText>(Label(root, "LevelName"));
        ui.levelDescription = Widget<platform::UiText>(Label(root, "LevelDescription"));
        ui.levelImage = &root.AddChild("LevelImage").AddComponent<platform::UiImage>();
        ui.levelPlayButton = Widget<platform::UiButton>(Button(root, "LevelPlayButton"));

        ui.questContent = &root.AddChild("QuestContent");
        ui.questRef = QuestEntryTemplate();
        ui.questMedalText = Widget<platform::UiText>(Label(root, "QuestMedalText"));
        ui.questCashText = Widget<platform::UiText>(Label(root, "QuestCashText"));

        platform::SceneNode& menuRoot = scene.AddRoot(engine, "Menu");
        Menu& menu = menuRoot.AddComponent<Menu>();
        // Each of these screens gets a node of its own, so switching between them has something to
        // act on. They share one name and so cannot be told apart by path; the screens that tests
        // look at are added below with their own names.
        for (platform::Ref<platform::SceneNode>* screen :
             {&menu.menuScreen, &menu.medalScreen, &menu.scoreScreen, &menu.storyAndLevelScreen, &menu.storeScreen,
              &menu.settingScreen, &menu.loadingScreen, &menu.exitScreen}) {
            *screen = &menuRoot.AddChild("Screen");
        }
        menu.inventoryScreen = &menuRoot.AddChild("InventoryScreen");
        menu.popUpSuccessfulScreen = &menuRoot.AddChild("PopUpSuccessful");
        menu.popUpFaildScreen = &menuRoot.AddChild("PopUpFaild");

        // In the default catalogue these are the same guns as in store 0. A test that changes only
        // one of the two lists makes them differ on purpose.
        scene.AddRoot(engine, "GameInventory").AddComponent<GameInventory>().allInventoryInformation = catalogue.guns;
        scene.AddRoot(engine, "GameStoryAndLevel").AddComponent<GameStoryAndLevel>();
        scene.AddRoot(engine, "GameQuests").AddComponent<GameQuests>().allQuestsInformation = catalogue.quests;
    });
    // The second scene is empty and serves as a place to go when a test has to leave the menu and
    // come back.
    world.AddScene("Level", [](platform::Engine&, platform::Scene&) {});
}

// Only preferences are written, so this can run before Start, and it must do so if the first build
// is to see the values. The primary weapon's list index is left unset on purpose of showing what
// the screen itself stores.
void MenuWorld::FirstRunProfile() {
    SetPref(StaticKey::Cash, 200);
    SetPref(StaticKey::Medal, 5);
    SetPref(StaticKey::Grenade, 5);
    SetPref(StaticKey::Health, 2);
    SetPref(StaticKey::Armor, 2);
    // The key takes the store first and the item second, so this marks the first gun, the AK, as
    // owned.
    SetPref(StaticKey::ItemBuyStatusKey(0, 0), 1);
    // This is the AK's gear index and not its list position; -1 on the next line stands for an
    // empty secondary slot.
    SetPref(StaticKey::GearPrimaryWeapon, 2);
    SetPref(StaticKey::GearSecondaryWeapon, -1);
}

// The frame has to run before the inventory screen is switched on, so that the menu has already
// opened its main screen. Emptying the log comes last, which leaves tests with only the messages
// caused by their own actions.
void MenuWorld::Start() {
    world.Start();
    world.RunFrames(1);
    // The menu opens on its main screen; these tests work on the inventory screen over it.
    MenuController().inventoryScreen->SetActive(true);
    (void)world.DrainLog();
}

void MenuWorld::Click(std::string_view path) { Click(At(path)); }

// The click goes through the world's input step and not straight to the button, so it is handled
// the way a player's input would be.
void MenuWorld::Click(platform::SceneNode& node) {
    platform::UiButton* button = node.GetComponent<platform::UiButton>();
    // This check leaves only the current function when it fails; the calling test is marked as
    // failed but continues with its next line.
    ASSERT_NE(button, nullptr) << node.Name() << " is no button";
    // The flag is set inside the callback and read right after Input returns, so the callback has
    // to run within that call. If it does not run, or the button refuses, the flag stays false and
    // the check below reports it.
    bool taken = false;
    world.Input("click", [&] { taken = button->Click(); });
    EXPECT_TRUE(taken) << node.Name() << " refused the click";
}

// The instance is looked up on each call and not stored, because loading the scene again creates
// new components. A reference kept across a scene load would point to the old one.
UpdateUI& MenuWorld::Ui() { return *UpdateUI::instance(world.Engine()); }
Menu& MenuWorld::MenuController() { return *world.Engine().FindComponent<Menu>(); }
GameInventory& MenuWorld::Inventory() { return *GameInventory::instance(world.Engine()); }
GameStoryAndLevel& MenuWorld::Stories() { return *GameStoryAndLevel::instance(world.Engine()); }
GameQuests& MenuWorld::Quests() { return *GameQuests::instance(world.Engine()); }

// A path with a leading slash starts at the scene roots, as in /Menu/InventoryScreen; other paths
// start at the UpdateUI node, which must exist for them.
platform::SceneNode& MenuWorld::At(std::string_view path) {
    platform::SceneNode* node = nullptr;
    if (path.starts_with("/")) {
        node = world.Engine().FindByPath(path);
    } else {
        node = Ui().Node().FindPath(path);
    }
    if (node == nullptr) {
        // The failure is recorded with the path, and the exception then leaves the caller, since a
        // reference cannot stand for a missing node.
        ADD_FAILURE() << "no object at " << path;
        throw std::runtime_error("no object at " + std::string(path));
    }
    return *node;
}

// A node without a text counts as a failure but gives an empty string, so the test can go on. A
// missing node still throws from At.
std::string MenuWorld::Text(std::string_view path) {
    platform::UiText* label = At(path).GetComponent<platform::UiText>();
    if (label == nullptr) {
        ADD_FAILURE() << path << " has no text";
        return {};
    }
    return label->text;
}

// Only direct children are listed, in their order and with repeated names kept, so a comparison
// also catches wrong order and double building.
std::vector<std::string> MenuWorld::ChildNames(std::string_view path) {
    std::vector<std::string> names;
    for (const auto& child : At(path).Children()) names.push_back(child->Name());
    return names;
}

// The id is read from the live component on each call. A single value says little; tests compare
// one taken before a click with one taken after it.
int MenuWorld::LastClickId() { return AudioClipFiles::instance(world.Engine())->uiButtonSoundFileId; }

}  // namespace menutest
