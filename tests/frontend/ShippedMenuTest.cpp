// The shipped menu scene: every reference the menu's code follows is set, every button is
// bound, every UI object is laid out, and its catalogue agrees with the splash's.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/StoreData.h"
#include "frontend/HotGames.h"
#include "frontend/Menu.h"
#include "frontend/UpdateUI.h"
#include "inventory/GameInventory.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "quests/GameQuests.h"
#include "support/ShippedScenes.h"

namespace {

// The menu scene as its file builds it.
class ShippedMenu : public ::testing::Test, public testsupport::ShippedScenes {
protected:
    // The fields of the component's type that were left empty on its object.
    std::vector<std::string> UnsetFields(const platform::Component& component) {
        // Takes the list of fields from the registry entry of the component's type, so a field
        // registered later is checked without a change here. The type must already be registered.
        std::vector<std::string> unset;
        const platform::ComponentTypeInfo* type = registry.FindComponentOf(component);
        for (const platform::FieldInfo& field : type->fields) {
            // Goes by the field's description as text: exactly "null" counts as unset, and the
            // field's name is kept so that a failure can say which one it was.
            if (field.describe(&component, registry) == "null") unset.push_back(field.name);
        }
        return unset;
    }
    // Depth first, a node before its children, so the names a test collects come out in the order
    // of the hierarchy.
    void Visit(const platform::SceneNode& node, const std::function<void(const platform::SceneNode&)>& visit) {
        visit(node);
        for (const auto& child : node.Children()) Visit(*child, visit);
    }

    // Built afresh for each test, since gtest makes a new fixture object every time. The base
    // classes are constructed before this member, so Build can already be used here.
    std::unique_ptr<platform::Scene> menu = Build("Menu");
};

TEST_F(ShippedMenu, EveryReferenceOfTheMenuTheFillerAndThePromotionIsSet) {
    // Compared with an empty list instead of asking for empty(), so that a failure prints the
    // names of the unset fields.
    EXPECT_EQ(UnsetFields(Only<Menu>(*menu)), std::vector<std::string>{});
    EXPECT_EQ(UnsetFields(Only<UpdateUI>(*menu)), std::vector<std::string>{});
    EXPECT_EQ(UnsetFields(Only<HotGames>(*menu)), std::vector<std::string>{});
    EXPECT_EQ(Only<Menu>(*menu).Node().Name(), "Menu") << "buying finds the menu by this name";
}

TEST_F(ShippedMenu, OpensOnTheMainScreenAlone) {
    const Menu& controller = Only<Menu>(*menu);
    const platform::Ref<platform::SceneNode> screens[] = {
        controller.menuScreen,   controller.medalScreen,   controller.scoreScreen, controller.inventoryScreen,
        controller.storyAndLevelScreen, controller.storeScreen, controller.settingScreen, controller.loadingScreen,
        controller.exitScreen,   controller.popUpSuccessfulScreen, controller.popUpFaildScreen};
    // Guards against two fields set to the same object. Two hidden screens sharing one object
    // would still pass the check on ActiveSelf below, but the set would then hold 10 pointers and
    // not 11.
    std::set<const platform::SceneNode*> distinct;
    for (const auto& screen : screens) {
        distinct.insert(screen.Get());
        // ActiveSelf has to be true for menuScreen and false for the other ten, so a screen left
        // switched on in the scene file fails here under its own name.
        EXPECT_EQ(screen->ActiveSelf(), screen == controller.menuScreen) << screen->Name();
    }
    EXPECT_EQ(distinct.size(), 11u);
    EXPECT_TRUE(controller.loadingTopImage->filled);
}

TEST_F(ShippedMenu, EveryButtonIsBoundAndEveryUiObjectHasItsRectangle) {
    std::vector<std::string> unbound;
    std::vector<std::string> unplaced;
    // The walk starts at the Menu component's own object, so it covers that object and what hangs
    // below it.
    const platform::SceneNode& root = Only<Menu>(*menu).Node();
    Visit(root, [&](const platform::SceneNode& node) {
        // GetComponent gives null on an object without a button, which is then passed over; a
        // button with no listener would do nothing when clicked.
        if (const auto* button = node.GetComponent<platform::UiButton>(); button && button->ListenerCount() == 0) {
            unbound.push_back(node.Name());
        }
        if (!node.hasRect) unplaced.push_back(node.Name());
    });
    EXPECT_EQ(unbound, std::vector<std::string>{});
    EXPECT_EQ(unplaced, std::vector<std::string>{});
}

TEST_F(ShippedMenu, TheInventoryListsTheSplashsGunsInTheirOrder) {
    // Held in a local for the whole test, because gunStore below refers into this scene's data.
    const auto splash = engine.Loader().BuildNow("Splash");
    // at() throws on an empty store list, which gtest reports as a failure of this test.
    const auto& gunStore = Only<StoreData>(*splash).allStoreInformation.at(0);
    ASSERT_EQ(gunStore.storeName, "Guns");
    const auto& guns = Only<GameInventory>(*menu).allInventoryInformation;
    // Has to stop the test on a mismatch: the loop uses one index for both lists and would read
    // past the end of a shorter store list.
    ASSERT_EQ(guns.size(), gunStore.allInventroyInformation.size());
    for (std::size_t i = 0; i < guns.size(); ++i) {
        const auto& sold = gunStore.allInventroyInformation[i];
        EXPECT_EQ(guns[i].inventoryTitle, sold.inventoryTitle) << i;
        EXPECT_EQ(guns[i].gunType, sold.gunType) << i;
        EXPECT_EQ(guns[i].GearWeaponOrderIndex, sold.GearWeaponOrderIndex) << i;
        EXPECT_EQ(guns[i].inventoryPrice, sold.inventoryPrice) << i;
        EXPECT_EQ(guns[i].buyingType, sold.buyingType) << i;
    }
}

TEST_F(ShippedMenu, QuestsCoverEveryMeasureWithPositiveTargetsAndRewards) {
    const auto& quests = Only<GameQuests>(*menu).allQuestsInformation;
    EXPECT_GE(quests.size(), 8u);
    // Gathers the distinct kinds, as the number of quests alone proves little: eight quests of one
    // kind would pass the size check but leave one entry here, not 4.
    std::set<Quests::questType> types;
    for (const auto& quest : quests) {
        types.insert(quest.questType);
        EXPECT_GT(quest.target, 0) << quest.questsDescription;
        EXPECT_GT(quest.reward, 0) << quest.questsDescription;
        EXPECT_FALSE(quest.questsDescription.empty());
    }
    EXPECT_EQ(types.size(), 4u) << "Kill, HeadShot, Level and Time";
}

TEST_F(ShippedMenu, PromotionEntriesHaveAPictureAndAWebLink) {
    const auto& entries = Only<HotGames>(*menu).hotGames;
    EXPECT_GE(entries.size(), 2u);
    for (const auto& entry : entries) {
        EXPECT_FALSE(entry.image.name.empty());
        EXPECT_TRUE(platform::AppServices::IsWebAddress(entry.url)) << entry.url;
    }
}

}  // namespace
