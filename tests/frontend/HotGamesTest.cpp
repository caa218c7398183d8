// The cross-promotion slot: a random entry drawn at every start, its index kept in the profile,
// the icons showing its picture, and every promotion button opening its link.
#include "frontend/HotGames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/ui/UiImage.h"
#include "profile/StaticKey.h"
#include "support/GameWorld.h"

namespace {

using Lines = std::vector<std::string>;

// Picture and link both derive from the name, "racer" giving "promo_racer" and a link ending in
// "/racer", so an expected value can be told apart by entry.
hotGameData::HotGameInformation Entry(const std::string& name) {
    return {platform::Sprite{"promo_" + name}, "https://games.example.com/" + name};
}

// "Menu" holds one slot per list given, named "Slot0", "Slot1"..., each with its two icons;
// "Level" holds none.
class HotGamesTest : public ::testing::Test {
protected:
    void Build(std::vector<std::vector<hotGameData::HotGameInformation>> lists) {
        // The lists are captured by value because the builder outlives this call: it is needed
        // again whenever a test loads "Menu" anew.
        world.AddScene("Menu", [lists](platform::Engine& engine, platform::Scene& scene) {
            for (std::size_t i = 0; i < lists.size(); ++i) {
                platform::SceneNode& node = scene.AddRoot(engine, "Slot" + std::to_string(i));
                HotGames& slot = node.AddComponent<HotGames>();
                slot.menuHotGameIcon = &node.AddChild("MenuIcon").AddComponent<platform::UiImage>();
                slot.exitHotGameIcon = &node.AddChild("ExitIcon").AddComponent<platform::UiImage>();
                slot.hotGames = lists[i];
            }
        });
        world.AddScene("Level", [](platform::Engine&, platform::Scene&) {});
        world.Start();
        // The slots draw when they start, which takes a frame; before it no index is stored.
        world.RunFrames(1);
    }
    // Looked up on every call, since loading a scene replaces the slots. A reference kept across
    // LoadScene would be stale.
    HotGames& Slot(int i) {
        return *world.Engine().ActiveScene()->FindRoot("Slot" + std::to_string(i))->GetComponent<HotGames>();
    }
    // The default of -1 tells "nothing stored" from a stored index 0.
    int Stored() { return world.Prefs().GetInt(StaticKey::HotGameAdNo, -1); }
    // Runs the button's handler as an input named "promotion", the name that heads the log line if
    // the handler fails. Draining the opened links leaves each press with only its own.
    Lines Press(int slot) {
        world.Input("promotion", [&] { Slot(slot).GoToHotGameLink(); });
        return world.Engine().App().DrainOpened();
    }

    testsupport::GameWorld world{7};
};

TEST_F(HotGamesTest, EveryStartDrawsAnEntryWhoseLinkAndPictureTheSlotThenShows) {
    const std::vector<hotGameData::HotGameInformation> entries = {Entry("racer"), Entry("farm"), Entry("kart")};
    Build({entries});
    std::set<int> drawn;
    // Thirty starts make a missed entry unlikely: with even draws over three entries the chance is
    // about 1 in 64,000.
    for (int start = 0; start < 30; ++start) {
        const int index = Stored();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        drawn.insert(index);
        const auto& entry = entries[static_cast<std::size_t>(index)];
        EXPECT_EQ(Slot(0).menuHotGameIcon->sprite, entry.image.name);
        EXPECT_EQ(Slot(0).exitHotGameIcon->sprite, entry.image.name);
        EXPECT_EQ(Press(0), Lines{entry.url});
        world.LoadScene("Level");
        world.LoadScene("Menu");
        // Lets the new slot start and draw, so that the next pass reads a fresh index and not the
        // previous one.
        world.RunFrames(1);
    }
    EXPECT_EQ(drawn.size(), 3u) << "leaving the menu and coming back draws again, over the whole list";
}

TEST_F(HotGamesTest, AListOfOneAlwaysStoresZeroAndOpensItsLink) {
    Build({{Entry("only")}});
    for (int start = 0; start < 5; ++start) {
        EXPECT_EQ(Stored(), 0);
        EXPECT_EQ(Press(0), Lines{"https://games.example.com/only"});
        // Loading "Menu" over itself also counts as a new start.
        world.LoadScene("Menu");
        world.RunFrames(1);
    }
}

TEST_F(HotGamesTest, TheLastSlotToStartDecidesTheIndexAndTheFirstSlotFoundGivesTheLink) {
    // Slot 1's list has a single entry, so its start stores 0 whatever slot 0 drew.
    Build({{Entry("a0"), Entry("a1"), Entry("a2")}, {Entry("b0")}});
    EXPECT_EQ(Stored(), 0);
    // Slot 1's own list holds only b0, yet its button opens a0: the handler takes the list from
    // the first slot it finds, whichever slot was pressed.
    EXPECT_EQ(Press(1), Lines{"https://games.example.com/a0"}) << "the link of the first slot's entry 0";
    // Index 2 lies outside slot 1's list but inside slot 0's. Both buttons open a2, which also
    // shows that the index is read at the press and not remembered from the start.
    world.Prefs().SetInt(StaticKey::HotGameAdNo, 2);
    EXPECT_EQ(Press(0), Lines{"https://games.example.com/a2"});
    EXPECT_EQ(Press(1), Lines{"https://games.example.com/a2"});
}

TEST_F(HotGamesTest, AnEmptyListDrawsNothingAndItsButtonOpensNothing) {
    // The outer braces make one slot and the inner ones its empty list.
    Build({{}});
    EXPECT_EQ(Stored(), -1);
    EXPECT_EQ(world.DrainLog(), Lines{"HotGames on Slot0: no promotion entries in hotGames"});
    EXPECT_EQ(Press(0), Lines{});
    // With nothing stored the press works with index 0, which an empty list cannot hold. The
    // handler's failure ends up in the log and no link is opened.
    EXPECT_EQ(world.DrainLog(), Lines{"promotion failed: promotion entry index 0 outside the 0 promotion entries"});
}

}  // namespace
