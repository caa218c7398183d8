// Every #include under src/ goes where docs/ARCHITECTURE.md lets it: the engine layer never
// reaches a game room, the combat rules reach only the engine layer, and the outside libraries
// stay in their rooms.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IncludeRules.h"

namespace architecture {
namespace {

// Read in binary, so the text reaches the parser and the checker byte for byte.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::filesystem::path kRoot = FPSGAME_SOURCE_ROOT;

IncludeRules ShippedRules() { return ParseRules(ReadFile(kRoot / "docs" / "ARCHITECTURE.md")); }

std::vector<SourceFile> ShippedSources() {
    std::vector<SourceFile> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kRoot / "src")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        // Paths are made relative to the root and given forward slashes, because the rules compare
        // them as plain text with folders such as "src/combat/".
        files.push_back({std::filesystem::relative(entry.path(), kRoot).generic_string(), ReadFile(entry.path())});
    }
    return files;
}

// One "path:line: what" line per violation, for the failure message.
std::string Describe(const std::vector<Violation>& violations) {
    std::string text;
    for (const Violation& v : violations) text += v.path + ":" + std::to_string(v.line) + ": " + v.what + "\n";
    return text;
}

TEST(ArchitectureTest, EveryIncludeUnderSrcGoesWhereTheArchitecturePageAllows) {
    const IncludeRules rules = ShippedRules();
    const std::vector<SourceFile> files = ShippedSources();
    // A list with few or no files would pass the check below without proving anything, so the size
    // is tested first.
    ASSERT_GT(files.size(), 100u) << "the source tree was not found under " << kRoot;
    const std::vector<Violation> violations = Check(rules, files);
    EXPECT_TRUE(violations.empty()) << Describe(violations);
}

// The page may grow rows and arrows, but not these: the engine layer reaches no game room, and
// the combat rules reach the engine layer alone.
TEST(ArchitectureTest, ThePageKeepsTheEngineLayerBelowTheGameAndTheCombatRulesOnIt) {
    const IncludeRules rules = ShippedRules();
    // True when the name begins with the folder: rfind from position 0 can match only at the
    // start.
    auto under = [](const std::string& name, const char* folder) { return name.rfind(folder, 0) == 0; };
    bool combatFound = false;
    for (const IncludeRules::Row& row : rules.rows) {
        for (const std::string& room : row.rooms) {
            if (under(room, "src/platform/")) {
                for (const std::string& target : row.mayInclude) {
                    EXPECT_TRUE(under(target, "src/platform/")) << room << " may include " << target;
                }
                // Rooms of one row may include each other without being named, so a game room
                // sharing a row with an engine room would open a way around the second column
                // checked above.
                for (const std::string& neighbour : row.rooms) {
                    EXPECT_TRUE(under(neighbour, "src/platform/")) << room << " shares a row with " << neighbour;
                }
            }
            if (room == "src/combat/") {
                combatFound = true;
                for (const std::string& target : row.mayInclude) {
                    EXPECT_TRUE(under(target, "src/platform/")) << "src/combat/ may include " << target;
                }
                // For the same reason the combat room must stand alone in its row.
                EXPECT_EQ(row.rooms.size(), 1u) << "src/combat/ shares its row";
            }
        }
    }
    // If the room were renamed or dropped from the page, the loop would check nothing about it and
    // still pass.
    EXPECT_TRUE(combatFound);
}

// The checker on a planted tree: each include is allowed or refused as the rules say.
TEST(ArchitectureTest, APlantedIncludeIsAllowedOrRefusedAsTheRulesSay) {
    // The dash has no backquotes, so it reads as an empty list: the engine room may include no
    // other room. The combat row names "src/platform/", which covers both platform rooms by
    // prefix.
    const IncludeRules rules = ParseRules(R"(
| room | what it owns | may include |
|---|---|---|
| `src/platform/engine/` | the engine | — |
| `src/platform/kit/` | the kit | `src/platform/engine/` |
| `src/combat/` | the fight | `src/platform/` |
| `src/level/` `src/profile/` | logic | `src/platform/` `src/combat/` |

| headers | only in |
|---|---|
| `<SDL*>` | `src/app/` |
)");
    struct Case {
        const char* name;
        const char* path;
        const char* line;
        bool allowed;
    };
    // Each case is one include line in one file. "A file beside it" has no slash and is taken as
    // its own room's, while "a folder in no room" resolves to src/generated/, which no row holds.
    const Case cases[] = {
        {"its own room", "src/platform/kit/A.cpp", "#include \"platform/kit/B.h\"", true},
        {"a room its row names", "src/platform/kit/A.cpp", "#include \"platform/engine/Engine.h\"", true},
        {"the engine layer reaching the fight", "src/platform/kit/A.cpp", "#include \"combat/Arena.h\"", false},
        {"the engine layer reaching logic", "src/platform/engine/A.cpp", "#  include \"level/GameController.h\"", false},
        {"a platform room not named", "src/platform/engine/A.cpp", "#include \"platform/kit/FpsRig.h\"", false},
        {"the fight reaching the engine layer", "src/combat/enemies/A.cpp", "#include \"platform/kit/FpsRig.h\"", true},
        {"the fight reaching logic", "src/combat/A.cpp", "#include \"level/GameController.h\"", false},
        {"rooms of one row", "src/level/A.cpp", "#include \"profile/GameEconomy.h\"", true},
        {"logic reaching the fight", "src/level/A.cpp", "#include \"combat/Arena.h\"", true},
        {"a folder in no room", "src/level/A.cpp", "#include \"generated/Sprites.h\"", false},
        {"a file beside it", "src/combat/A.cpp", "#include \"B.h\"", true},
        {"an outside library out of its room", "src/combat/A.cpp", "#include <SDL.h>", false},
        {"a library nobody lists", "src/combat/A.cpp", "#include <vector>", true},
        {"commented out", "src/platform/kit/A.cpp", "// #include \"combat/Arena.h\"", true},
    };
    for (const Case& c : cases) {
        const std::vector<Violation> violations = Check(rules, {{c.path, std::string("\n") + c.line + "\n"}});
        EXPECT_EQ(violations.empty(), c.allowed) << c.name << "\n" << Describe(violations);
        if (!violations.empty()) {
            EXPECT_EQ(violations[0].line, 2) << c.name;
        }
    }
    // An empty file is enough here, since the path alone decides whether a file is in a room.
    const std::vector<Violation> stray = Check(rules, {{"src/tools/A.cpp", ""}});
    ASSERT_EQ(stray.size(), 1u);
    EXPECT_EQ(stray[0].what, "is in no room of docs/ARCHITECTURE.md: add the room's row");
}

TEST(ArchitectureTest, AnUnreadableRowNamesItsLine) {
    const char* page = "| room | what it owns | may include |\n|---|---|---|\n| platform/engine | the engine | — |\n";
    try {
        (void)ParseRules(page);
        FAIL() << "the row was read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("line 3: ", 0), 0u) << e.what();
    }
    // A page without a rooms table must throw too; returning empty rules would hide the mistake.
    EXPECT_THROW((void)ParseRules("# no tables here\n"), std::runtime_error);
}

}  // namespace
}  // namespace architecture
