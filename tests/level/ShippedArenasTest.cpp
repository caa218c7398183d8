// The shipped arenas as a player meets them: every level of every chapter has a layout of its
// own, and each chapter's levels are larger, hold more enemies and more cover than the last's.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <fmt/format.h>

#include "combat/Arena.h"
#include "combat/enemies/EnemyNpc.h"
#include "platform/engine/Scene.h"
#include "platform/kit/SceneLook.h"
#include "platform/kit/SolidPiece.h"
#include "platform/world/Solid.h"
#include "support/ShippedScenes.h"

namespace {

struct LevelFigures {
    float area = 0.0f;  // of the arena's ground
    int enemies = 0;
    int cover = 0;      // solids inside the walls that a body can hide behind
    std::string layout;  // every solid's place and size, as text
};

struct ChapterFigures {
    std::vector<LevelFigures> levels;
    std::set<std::string> materials;  // named by its solids
    std::set<std::string> styled;     // given a colour by its SceneLook
};

ChapterFigures Survey(const std::string& chapter) {
    testsupport::ShippedScenes shipped;
    const std::unique_ptr<platform::Scene> scene = shipped.Build(chapter);
    ChapterFigures figures;
    for (const auto& root : scene->Roots()) {
        if (const auto* style = root->GetComponent<platform::SceneLook>()) {
            for (const auto& material : style->materials) figures.styled.insert(material.name);
        }
        if (root->Name() != "AllLevels") continue;
        for (const auto& level : root->Children()) {
            if (level->GetComponent<combat::Arena>() == nullptr) continue;
            LevelFigures out;
            const auto solids = platform::SolidPiece::SolidsUnder(*level);
            const platform::world::Bounds bounds = platform::world::BoundsOf(solids);
            out.area = (bounds.max.x - bounds.min.x) * (bounds.max.z - bounds.min.z);
            for (const auto& solid : solids) {
                out.layout += fmt::format("{:.1f},{:.1f},{:.1f},{:.1f},{:.1f};", solid.center.x, solid.center.z,
                                          solid.size.x, solid.size.y, solid.size.z);
                const bool wall = solid.size.y >= 3.9f && (solid.size.x > 20.0f || solid.size.z > 20.0f);
                if (solid.size.y >= 0.9f && !wall) ++out.cover;
            }
            std::vector<combat::EnemyNpc*> enemies;
            level->GetComponentsInChildren(enemies, true);
            out.enemies = static_cast<int>(enemies.size());
            std::vector<platform::SolidPiece*> pieces;
            level->GetComponentsInChildren(pieces, true);
            for (const auto* piece : pieces) figures.materials.insert(piece->material);
            figures.levels.push_back(out);
        }
    }
    return figures;
}

TEST(ShippedArenas, EveryLevelHasItsOwnLayoutAndLaterChaptersAreBiggerBusierAndBetterCovered) {
    // Kept outside the chapter loop, so a layout reused in a later chapter is caught as well.
    std::set<std::string> layouts;
    float lastArea = 0.0f;
    float lastEnemies = 0.0f;
    float lastCover = 0.0f;
    int levels = 0;
    for (const char* chapter : {"Chapter1", "Chapter2", "Chapter3"}) {
        SCOPED_TRACE(chapter);
        const ChapterFigures figures = Survey(chapter);
        // Stops here on an empty chapter, because the averages below divide by the number of
        // levels.
        ASSERT_FALSE(figures.levels.empty());
        float area = 0.0f;
        float enemies = 0.0f;
        float cover = 0.0f;
        for (const LevelFigures& level : figures.levels) {
            EXPECT_TRUE(layouts.insert(level.layout).second) << "a layout used twice";
            EXPECT_GE(level.enemies, 3);
            area += level.area;
            enemies += static_cast<float>(level.enemies);
            cover += static_cast<float>(level.cover);
        }
        // Chapters are compared by their average per level, so a chapter cannot pass just by
        // having more levels. The comparison is strict: an equal average fails, and the first
        // chapter has to beat zero.
        const auto n = static_cast<float>(figures.levels.size());
        EXPECT_GT(area / n, lastArea);
        EXPECT_GT(enemies / n, lastEnemies);
        EXPECT_GT(cover / n, lastCover);
        lastArea = area / n;
        lastEnemies = enemies / n;
        lastCover = cover / n;
        levels += static_cast<int>(figures.levels.size());
        // One look per chapter: every material its solids name has its colour there.
        for (const std::string& material : figures.materials) EXPECT_TRUE(figures.styled.contains(material)) << material;
    }
    EXPECT_EQ(levels, 35);
}

}  // namespace
