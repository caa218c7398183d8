// The menu lists' grid: entry i sits in cell i, row by row, whatever the template's place.
#include "frontend/MenuListLayout.h"

#include <gtest/gtest.h>

#include "platform/engine/Scene.h"
#include "support/GameWorld.h"

namespace {

// The expected centres follow from the grid's numbers. A column starts every 100 + 10 = 110 units
// and a row every 40 + 5 = 45, and the centre lies half a cell further in. Entry 1 is at x = 110 +
// 50 = 160, and entry 3 opens the second row at y = 45 + 20 = 65.
TEST(MenuListLayout, PlacesEachChildCentredInItsCellRowByRow) {
    testsupport::GameWorld world;
    world.AddScene("Menu", [](platform::Engine& engine, platform::Scene& scene) {
        platform::SceneNode& list = scene.AddRoot(engine, "List");
        MenuListLayout& grid = list.AddComponent<MenuListLayout>();
        grid.columns = 3;
        grid.cellWidth = 100.0f;
        grid.cellHeight = 40.0f;
        grid.spacingX = 10.0f;
        grid.spacingY = 5.0f;
        for (int i = 0; i < 4; ++i) {
            platform::SceneNode& entry = list.AddChild(std::to_string(i));
            entry.hasRect = true;
            entry.rect.position = {300.0f, 300.0f};  // every copy of a template starts at one place
            entry.rect.size = {80.0f, 30.0f};
        }
    });
    world.Start();
    world.RunFrames(1);
    platform::SceneNode& list = *world.Engine().ActiveScene()->FindRoot("List");
    const std::vector<platform::Vec2> centres = {{50, 20}, {160, 20}, {270, 20}, {50, 65}};
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const platform::RectLayout& rect = list.Child(i).rect;
        // The anchor is part of the result: positions count from {0, 0}, so the same numbers under
        // another anchor would mean another place.
        EXPECT_EQ(rect.anchor, (platform::Vec2{0, 0})) << i;
        EXPECT_EQ(rect.position, centres[i]) << i;
        EXPECT_EQ(rect.size, (platform::Vec2{80, 30})) << "entries keep their own size";
    }

    // An entry added between frames is placed by the next frame.
    list.AddChild("4").hasRect = true;
    world.RunFrames(1);
    EXPECT_EQ(list.Child(4).rect.position, (platform::Vec2{160, 65}));

    // So are the entries after one destroyed, and all of them when the grid's numbers change.
    world.Engine().Destroy(list.Child(0));
    // The former entry 1 is now child 0 and moves to the first cell. Four entries are left, so
    // child 3 fills row 1, column 0, where it was not before.
    world.RunFrames(1);
    EXPECT_EQ(list.Child(0).rect.position, (platform::Vec2{50, 20}));
    EXPECT_EQ(list.Child(3).rect.position, (platform::Vec2{50, 65}));
    list.GetComponent<MenuListLayout>()->columns = 2;
    world.RunFrames(1);
    // With two columns, index 2 is row 1, column 0 and index 3 is row 1, column 1.
    EXPECT_EQ(list.Child(2).rect.position, (platform::Vec2{50, 65}));
    EXPECT_EQ(list.Child(3).rect.position, (platform::Vec2{160, 65}));
}

// The layout sits on an active root of its own and reaches the entries through its list field, so
// an inactive parent above the list does not keep them from being placed.
TEST(MenuListLayout, ALayoutOnAnObjectOfItsOwnPlacesAHiddenListsEntries) {
    testsupport::GameWorld world;
    world.AddScene("Menu", [](platform::Engine& engine, platform::Scene& scene) {
        platform::SceneNode& screen = scene.AddRoot(engine, "Screen");
        screen.SetActive(false);
        platform::SceneNode& list = screen.AddChild("List");
        // These entries get no rectangle here; the layout has to give them one, which the last
        // check looks for.
        for (const char* entry : {"0", "1"}) list.AddChild(entry);
        MenuListLayout& grid = scene.AddRoot(engine, "Layout").AddComponent<MenuListLayout>();
        grid.list = &list;
        grid.cellWidth = 50.0f;
        grid.cellHeight = 20.0f;
    });
    world.Start();
    world.RunFrames(1);
    const platform::SceneNode& list = *world.Engine().ActiveScene()->FindRoot("Screen")->FindChild("List");
    EXPECT_EQ(list.Child(0).rect.position, (platform::Vec2{25, 10}));
    // Column count and spacing are left at their defaults: entry 1 lands at y = 20 + 10 = 30, one
    // cell height below entry 0 with no gap.
    EXPECT_EQ(list.Child(1).rect.position, (platform::Vec2{25, 30})) << "one column by default";
    EXPECT_TRUE(list.Child(1).hasRect);
}

}  // namespace
