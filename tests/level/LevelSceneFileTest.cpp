// The level controller's scene-file registration, and the shipped chapter scenes: each holds
// what the controller, the kit and the catalogue expect of a chapter's level scene.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/GameData.h"
#include "catalogue/StoreData.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "level/GameController.h"
#include "level/LevelTypes.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/FpsCamera.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "support/ShippedScenes.h"

namespace {

using platform::SceneNode;


// Scene files and the console address the controller by strings, so renaming a handler or field
// without its registration breaks them at run time, not at compile time. This test pins those
// strings.
TEST(LevelTypes, ScenesAndTheConsoleReachEveryHandlerAndFieldByItsName) {
    platform::ComponentRegistry registry;
    RegisterLevelTypes(registry);
    const platform::ComponentTypeInfo* type = registry.FindComponent("GameController");
    ASSERT_NE(type, nullptr);
    // These handlers are bound to buttons or called without a value, so each must be registered as
    // taking no argument.
    for (const char* method : {"LevelComplete", "LevelFaild", "UpdateEnemyKillShot", "UpdateEnemyKillHeadShot",
                               "UpdateShotAccuracy", "PauseGame", "ResumeGame", "HealthButtonClicked",
                               "HealthRewardedVideo", "GoToMenu", "RestartLevel", "NextLevel"}) {
        const platform::MethodInfo* info = type->FindMethod(method);
        ASSERT_NE(info, nullptr) << method;
        EXPECT_EQ(info->arg, platform::ArgKind::None) << method;
    }
    // Both take a number that may have a fraction. Registered as whole numbers, they would no
    // longer describe a time such as 59.6 s.
    for (const char* method : {"UpdateLevelTimer", "UpdateLongestShot"}) {
        const platform::MethodInfo* info = type->FindMethod(method);
        ASSERT_NE(info, nullptr) << method;
        EXPECT_EQ(info->arg, platform::ArgKind::Number) << method;
        EXPECT_FALSE(info->wholeNumber) << method;
    }
    // Adding or removing a registered field means changing this count. The two names below pin
    // only the ends of the order, so a swap in the middle goes unnoticed here.
    EXPECT_EQ(type->fields.size(), 41u) << "every field of the level state, in declaration order";
    EXPECT_EQ(type->fields.front().name, "LevelToPlay");
    EXPECT_EQ(type->fields.back().name, "dontRunAd");
}

// The chapter scenes as their files build them (no creation step runs), with the splash's
// catalogue to hold them against.
class ShippedChapters : public ::testing::Test, public testsupport::ShippedScenes {
protected:
    // Lists the node itself first and then each child's subtree, depth first. Inactive nodes are
    // listed too, which is how the buttons of the hidden screens are found. The pointers belong to
    // the scene and are valid only while it lives.
    static std::vector<const SceneNode*> Tree(const SceneNode& root) {
        std::vector<const SceneNode*> nodes{&root};
        for (const auto& child : root.Children()) {
            const auto below = Tree(*child);
            nodes.insert(nodes.end(), below.begin(), below.end());
        }
        return nodes;
    }

    // "Screen/Button" -> handlers, for every button of the canvas.
    static std::map<std::string, std::vector<std::string>> Buttons(const SceneNode& canvas) {
        std::map<std::string, std::vector<std::string>> buttons;
        for (const SceneNode* node : Tree(canvas)) {
            if (const auto* button = node->GetComponent<platform::UiButton>()) {
                // The key holds just the parent's name and the button's own, not the full path.
                // Two buttons with the same pair of names would share one entry and the later one
                // would replace the earlier.
                buttons[node->Parent()->Name() + "/" + node->Name()] = button->ListenerDescriptions();
            }
        }
        return buttons;
    }

    // Built anew for each test. The base class is constructed before this member, so its engine is
    // ready when Build runs, and the splash is destroyed before that engine.
    std::unique_ptr<platform::Scene> splash = Build("Splash");
};

TEST_F(ShippedChapters, EveryStoryHasItsSceneInTheBuildWithOneLevelRootPerLevel) {
    // A reference into the splash's own data, valid because the fixture keeps the splash alive for
    // the whole test.
    const auto& stories = Only<GameData>(*splash).allStoryInformation;
    ASSERT_EQ(stories.size(), 3u);
    for (const auto& story : stories) {
        SCOPED_TRACE(story.storySceneName);
        ASSERT_TRUE(engine.Loader().HasScene(story.storySceneName));
        const auto scene = engine.Loader().BuildNow(story.storySceneName);
        const SceneNode* levels = scene->FindRoot("AllLevels");
        ASSERT_NE(levels, nullptr);
        // A story with N levels needs N + 1 children, so level records and children are offset by
        // one: record 0 belongs to child 1. The loop below starts at 1 for the same reason.
        ASSERT_EQ(levels->ChildCount(), story.allLevelInformation.size() + 1) << "child 0 is never played";
        for (std::size_t k = 1; k < levels->ChildCount(); ++k) {
            const SceneNode& level = levels->Child(k);
            SCOPED_TRACE(level.Name());
            EXPECT_NE(level.FindChild("PlayerPosition"), nullptr);
            const SceneNode* enemies = level.FindChild("LevelEnemy");
            ASSERT_NE(enemies, nullptr);
            EXPECT_GE(enemies->ChildCount(), 3u);
            for (const auto& enemy : enemies->Children()) {
                EXPECT_NE(enemy->GetComponent<combat::EnemyNpc>(), nullptr) << enemy->Name();
                std::vector<platform::BodyPart*> parts;
                enemy->GetComponentsInChildren(parts, true);
                // Collecting into a set ignores repeats, so an enemy may have several parts of one
                // name. A missing name or an unknown one still fails the comparison.
                std::set<std::string> names;
                for (const auto* part : parts) names.insert(part->Name());
                EXPECT_EQ(names, (std::set<std::string>{"NeckHead", "Chest", "Legs"})) << enemy->Name();
            }
        }
    }
}

// The store's catalogue names weapons by slot number, and each chapter carries its own weapon set.
// A gun moved to another slot in one chapter would arm the wrong weapon there, so the slots are
// held against all three.
TEST_F(ShippedChapters, KitWeaponSlotsHoldTheStoresGunsAndTheGrenade) {
    std::vector<int> gunSlots;
    for (const auto& store : Only<StoreData>(*splash).allStoreInformation) {
        // Other stores are skipped; only the guns' order indexes are compared with the weapon
        // slots.
        if (store.storeName != "Guns") continue;
        for (const auto& item : store.allInventroyInformation) gunSlots.push_back(item.GearWeaponOrderIndex);
    }
    // With no guns collected the slot loop below would check nothing and still pass.
    ASSERT_FALSE(gunSlots.empty());
    for (const char* chapter : {"Chapter1", "Chapter2", "Chapter3"}) {
        SCOPED_TRACE(chapter);
        const auto scene = engine.Loader().BuildNow(chapter);
        const SceneNode* player = scene->FindRoot("Player");
        ASSERT_NE(player, nullptr);
        const auto* weapons = player->FindPath("FPS Weapons")->GetComponent<combat::FpsWeapons>();
        ASSERT_NE(weapons, nullptr);
        // Stops the test before the grenade slot is read from a list that is too short to hold it.
        ASSERT_GE(weapons->SlotCount(), combat::FpsWeapons::kMinimumSlots);
        EXPECT_TRUE(weapons->WeaponAt(combat::FpsWeapons::kGrenadeSlot).isGrenade);
        for (int slot : gunSlots) {
            const combat::WeaponBehavior& gun = weapons->WeaponAt(slot);
            EXPECT_FALSE(gun.isGrenade) << slot;
            EXPECT_FALSE(gun.haveWeapon) << "the loadout arms it: " << slot;
            // The loadout sets the reserve rounds but leaves the loaded clip as the scene has it,
            // so a gun with an empty clip in the file would start the level unloaded.
            EXPECT_GT(gun.bulletsLeft, 0) << slot;
        }
        EXPECT_NE(player->FindPath("FPS Camera")->GetComponent<platform::FpsCamera>(), nullptr);
        const auto* part = player->FindPath("FPS Player")->GetComponent<combat::FpsPlayer>();
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->painFadeObj && part->crosshairObj && part->hitmarkerObj);
    }
}

TEST_F(ShippedChapters, ControllerHudAndScreensAreWiredByName) {
    // The whole map is compared, so a button added to a scene, removed, renamed or given a second
    // handler fails until this table is changed with it.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"GameControllerUi/PauseButton", {"GameController.PauseGame"}},
        {"GameControllerUi/HealthVideoBtn", {"GameController.HealthRewardedVideo"}},
        {"PlayerHealth/HealthBtn", {}},  // the controller adds its handler when the level starts
        {"PauseScreen/ResumeButton", {"GameController.ResumeGame"}},
        {"PauseScreen/RestartButton", {"GameController.RestartLevel"}},
        {"PauseScreen/MenuButton", {"GameController.GoToMenu"}},
        {"CompleteScreen/MenuButton", {"GameController.GoToMenu"}},
        {"CompleteScreen/RestartButton", {"GameController.RestartLevel"}},
        {"CompleteScreen/NextButton", {"GameController.NextLevel"}},
        {"FailScreen/MenuButton", {"GameController.GoToMenu"}},
        {"FailScreen/RestartButton", {"GameController.RestartLevel"}},
    };
    for (const char* chapter : {"Chapter1", "Chapter2", "Chapter3"}) {
        SCOPED_TRACE(chapter);
        const auto scene = engine.Loader().BuildNow(chapter);
        const GameController& gc = Only<GameController>(*scene);
        EXPECT_EQ(gc.Node().Name(), "GameController") << "the kit reports through this name";

        const SceneNode* canvas = scene->FindRoot("Canvas");
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(Buttons(*canvas), expected);
        // Includes the nodes of the inactive screens, since Tree does not look at the active flag.
        for (const SceneNode* node : Tree(*canvas)) EXPECT_TRUE(node->hasRect) << node->Name();

        // The screens must be hidden in the file itself: no creation step runs here that could
        // hide them, and one left active would cover the level from the start.
        for (const platform::Ref<platform::SceneNode>* screen :
             {&gc.gamePauseScreen, &gc.gameCompleteScreen, &gc.gameFailScreen, &gc.gameLoadingScreen}) {
            ASSERT_TRUE(*screen);
            EXPECT_FALSE((*screen)->ActiveSelf()) << (*screen)->Name();
        }
        ASSERT_TRUE(gc.gameControllerUi);
        EXPECT_TRUE(gc.gameControllerUi->ActiveSelf());
        const SceneNode* health = gc.gameControllerUi->FindChild("PlayerHealth");
        ASSERT_NE(health, nullptr);
        ASSERT_NE(health->FindChild("Health_inner"), nullptr);
        // The bar shows health through its fill amount, so the image has to be of the filled kind.
        EXPECT_TRUE(health->FindChild("Health_inner")->GetComponent<platform::UiImage>()->filled);
        EXPECT_NE(health->FindChild("Arrow"), nullptr);

        // The result screen awards up to three stars, and earning one is shown by its colour. A
        // star saved in the earned colour would look won before the level is over.
        ASSERT_GE(gc.levelStars.size(), 3u);
        for (const auto& star : gc.levelStars) {
            ASSERT_TRUE(star);
            EXPECT_NE(star->color, gc.starColor) << "an unearned star looks different";
        }
        // Shows only that each reference resolves to a label; where the label sits on the canvas
        // is not checked here.
        for (const platform::Ref<platform::UiText>* text :
             {&gc.levelText, &gc.levelText1, &gc.levelText2, &gc.TotalEnemyCountText, &gc.TotalGrenadeCountText,
              &gc.TotalGunAmoCountText, &gc.levelBounsText, &gc.levelMedalText, &gc.healthBounsText,
              &gc.timeBounsText, &gc.headShotBounsText, &gc.totalBounsText, &gc.levelTimeText,
              &gc.loadingScreenProgress}) {
            EXPECT_TRUE(*text);
        }
        ASSERT_TRUE(gc.loadingTopImage);
        EXPECT_TRUE(gc.loadingTopImage->filled);
    }
}

}  // namespace
