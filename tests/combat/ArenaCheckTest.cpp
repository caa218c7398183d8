// A level's arena is checked when its scene file loads: a bad one stops the load with the file
// and the JSON pointer of what is wrong, and a good one is built then, once.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "combat/Arena.h"
#include "combat/CombatTypes.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneFileSource.h"
#include "platform/engine/Engine.h"
#include "platform/kit/KitTypes.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "support/ScratchDir.h"

namespace kittest {
namespace {

// Gives each test a scratch content folder, a registry and an engine of its own. Within one test
// Load may be called again and again: each call overwrites Level.json and reads it afresh, while
// the engine carries over from one call to the next.
class ArenaCheckTest : public ::testing::Test {
protected:
    ArenaCheckTest() {
        std::filesystem::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "build.json") << R"({"scenes": ["Level"]})";
        platform::RegisterKitTypes(registry_);
        combat::RegisterCombatTypes(registry_);
    }

    // One level on a 20 x 20 floor: the player's start at z -8, the enemies and extra solids
    // given as JSON object lists.
    std::string Load(const std::string& enemies, const std::string& solids = "",
                     const std::string& start = "[0, 0, -8]", const std::string& floor = "[20, 0.5, 20]") {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the source reads it. The floor is 0.5 thick and centred at y -0.25,
        // which puts its top at height 0, where the start and the enemies stand.
        std::ofstream(dir_ / "scenes" / "Level.json") << R"({"objects": [{"name": "AllLevels", "children": [
            {"name": "Level1", "components": {"Arena": {}}, "children": [
                {"name": "PlayerPosition", "position": )" + start + R"(},
                {"name": "LevelEnemy", "children": [)" + enemies + R"(]},
                {"name": "Geometry", "children": [
                    {"name": "Floor", "position": [0, -0.25, 0], "scale": )" + floor +
                                                            R"(, "components": {"SolidPiece": {}}})" +
                                                            (solids.empty() ? "" : ", " + solids) + R"(]}]}]}]})";
        platform::SceneFileSource source(dir_.Path(), registry_);
        engine_.Loader().SetSource(&source);
        try {
            // BuildNow runs first as the argument, so when it throws, SwitchScene is not called.
            engine_.SwitchScene(engine_.Loader().BuildNow("Level"));
        } catch (const platform::SceneLoadError& e) {
            // Only a SceneLoadError becomes text for the caller to compare. An exception of
            // another type leaves Load and fails the test.
            return e.what();
        }
        return "loaded";
    }
    // `at` and `fields` are pasted in as raw JSON, so they must be valid JSON themselves. "{}"
    // leaves the EnemyNpc fields at their defaults.
    static std::string Enemy(const std::string& name, const std::string& at, const std::string& fields = "{}") {
        return R"({"name": ")" + name + R"(", "position": )" + at + R"(, "components": {"EnemyNpc": )" + fields + "}}";
    }
    // The position is the middle of the box and the scale its full size: a crate 1.2 high has to
    // sit at y 0.6 to rest on the floor.
    static std::string Box(const std::string& name, const std::string& at, const std::string& size) {
        return R"({"name": ")" + name + R"(", "position": )" + at + R"(, "scale": )" + size +
               R"(, "components": {"SolidPiece": {}}})";
    }

    testsupport::ScratchDir dir_{"arena"};
    platform::ComponentRegistry registry_;
    // Declared before engine_, whose initializer uses it, because members are constructed in the
    // order of declaration.
    platform::MemoryPrefsStore prefs_;
    platform::Engine engine_{prefs_, 1};
};

// The crate stands on the straight line from the start at z -8 to Enemy1 at z 5, so the arena
// counts as good although the way leads round something. The enemies are 3 apart, well over the
// 0.7 that spawns need.
TEST_F(ArenaCheckTest, AGoodArenaLoadsWithItsWorldBuilt) {
    EXPECT_EQ(Load(Enemy("Enemy1", "[0, 0, 5]") + ", " + Enemy("Enemy2", "[3, 0, 5]"), Box("Crate", "[0, 0.6, 0]", "[1.2, 1.2, 1.2]")),
              "loaded");
}

TEST_F(ArenaCheckTest, ABadArenaStopsTheLoadNamingThePlace) {
    // Pointers count children in the order Load writes them: 0 is the start, 1 the enemy list, 2
    // the geometry. The second enemy is therefore level + "/children/1/children/1".
    const std::string level = "/objects/0/children/0";
    struct Case {
        const char* name;
        std::string enemies, solids, start, floor;
        std::string wantPointer;
        std::string wantMessage;
    };
    // Each case breaks one thing. The wall spans z 4.75 to 5.25 around the enemy at z 5; the four
    // walls of the shut-in enemy close a ring about it; the flat sheet is solid 1 because the
    // floor is solid 0. In the last case the start is also off the tiny floor, yet the failed
    // build is what gets reported.
    const Case cases[] = {
        {"the start inside a crate", Enemy("Enemy1", "[0, 0, 5]"), Box("Crate", "[0, 0.6, -8]", "[1.2, 1.2, 1.2]"),
         "[0, 0, -8]", "[20, 0.5, 20]", level + "/children/0",
         "the player's start at (0.00, 0.00, -8.00) stands inside the arena's geometry"},
        {"an enemy inside a wall", Enemy("Enemy1", "[0, 0, 5]"), Box("Wall", "[0, 1.5, 5]", "[6, 3, 0.5]"), "[0, 0, -8]",
         "[20, 0.5, 20]", level + "/children/1/children/0",
         "enemy \"Enemy1\" at (0.00, 0.00, 5.00) stands inside the arena's geometry"},
        {"two enemies in one place", Enemy("Enemy1", "[2, 0, 5]") + ", " + Enemy("Enemy2", "[2.3, 0, 5]"), "",
         "[0, 0, -8]", "[20, 0.5, 20]", level + "/children/1/children/1",
         "enemy \"Enemy2\" at (2.30, 0.00, 5.00) overlaps enemy \"Enemy1\" at (2.00, 0.00, 5.00) (0.30 apart; spawns "
         "stand at least 0.7 apart)"},
        {"an enemy shut in", Enemy("Enemy1", "[0, 0, 5]"),
         Box("North", "[0, 1.5, 7]", "[5, 3, 0.5]") + ", " + Box("South", "[0, 1.5, 3]", "[5, 3, 0.5]") + ", " +
             Box("East", "[2.5, 1.5, 5]", "[0.5, 3, 4.5]") + ", " + Box("West", "[-2.5, 1.5, 5]", "[0.5, 3, 4.5]"),
         "[0, 0, -8]", "[20, 0.5, 20]", level + "/children/1/children/0",
         "enemy \"Enemy1\" at (0.00, 0.00, 5.00) cannot be reached from the player's start at (0.00, 0.00, -8.00)"},
        {"a route point off the arena", Enemy("Enemy1", "[0, 0, 5]", R"({"patrol": [[0, 0, 5], [40, 0, 5]]})"), "",
         "[0, 0, -8]", "[20, 0.5, 20]", level + "/children/1/children/0",
         "point 1 of the route of enemy \"Enemy1\", (40.00, 0.00, 5.00), cannot be reached from the player's start"},
        {"a solid of no size", Enemy("Enemy1", "[0, 0, 5]"), Box("Sheet", "[3, 1, 0]", "[2, 0, 2]"), "[0, 0, -8]",
         "[20, 0.5, 20]", level, "the arena cannot be built: solid 1"},
        {"nowhere to walk", Enemy("Enemy1", "[0, 0, 5]"), "", "[0, 0, -8]", "[0.4, 0.5, 0.4]", level,
         "the arena cannot be built: navigation mesh: no walkable surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = Load(c.enemies, c.solids, c.start, c.floor);
        // A search rather than an exact match, because the message holds the folder's path before
        // the file name and may go on after the wanted text, as after "solid 1".
        EXPECT_NE(error.find("Level.json: " + c.wantPointer + ": " + c.wantMessage), std::string::npos) << error;
        EXPECT_EQ(engine_.ActiveScene(), nullptr) << "nothing of the bad file reached the game";
    }
}

}  // namespace
}  // namespace kittest
