/*
 * Makes a crowded test level by copying the content folder and editing the copy's first chapter as
 * JSON. The player's position, the solids and the enemies of one level are replaced, and the rest
 * of the scene is kept. The result is cached by enemy count and alertness, so later calls with the
 * same pair return the same folder without writing again.
 */
#include "support/CrowdedLevel.h"

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"

namespace testsupport {

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// The one name serves as both the object's name and the template it uses. Heights are paired with
// positions so that solids stand on y = 0: a wall 4 high is placed at y = 2.
ordered_json Solid(const std::string& use, double x, double y, double z, double w, double h, double d) {
    return {{"name", use}, {"use", use}, {"position", {x, y, z}}, {"scale", {w, h, d}}};
}

}  // namespace

fs::path ContentWithCrowdedLevel(int enemies, bool alert) {
    // The games started on a folder read it as they go, so each lasts until the process ends.
    static std::map<std::pair<int, bool>, ScratchDir> folders;
    // The scratch folder is created only when the pair is new, so 50 alert and 50 still enemies
    // get separate folders.
    const auto [made, isNew] = folders.try_emplace(
        {enemies, alert}, "crowded-" + std::to_string(enemies) + (alert ? "-alert" : "-still"));
    const fs::path& dir = made->second.Path();
    if (!isNew) return dir;
    fs::copy(FPSGAME_CROWD_CONTENT_DIR, dir, fs::copy_options::recursive);
    const fs::path chapter = dir / "scenes" / "Chapter1.json";
    ordered_json scene;
    std::ifstream(chapter) >> scene;
    if (!alert) {
        // Set on the shared template, so each enemy placed from it below is affected.
        scene["templates"]["Enemy"]["components"]["EnemyNpc"]["sightRange"] = 0;
        scene["templates"]["Enemy"]["components"]["EnemyNpc"]["hearingRange"] = 0;
    }
    for (auto& root : scene["objects"]) {
        if (root["name"] != "AllLevels") continue;
        ordered_json& level = root["children"][1];
        for (auto& child : level["children"]) {
            if (child["name"] == "PlayerPosition") child["position"] = {0, 0, -30};
            if (child["name"] == "Geometry") {
                ordered_json solids = ordered_json::array();
                solids.push_back(Solid("Floor", 0, -0.25, 0, 72, 0.5, 72));
                solids.push_back(Solid("Wall", 0, 2, 35.3, 71, 4, 0.6));
                solids.push_back(Solid("Wall", 0, 2, -35.3, 71, 4, 0.6));
                solids.push_back(Solid("Wall", 35.3, 2, 0, 0.6, 4, 70));
                solids.push_back(Solid("Wall", -35.3, 2, 0, 0.6, 4, 70));
                for (int i = 0; i < 6; ++i) {
                    solids.push_back(Solid("LowCover", -25 + i * 10, 0.5, -8, 3, 1, 0.6));
                    solids.push_back(Solid("Crate", -20 + i * 8, 0.6, 14, 1.2, 1.2, 1.2));
                }
                // Assigning the array drops the level's former solids instead of adding to them.
                child["children"] = solids;
            }
            if (child["name"] == "LevelEnemy") {
                ordered_json crowd = ordered_json::array();
                for (int i = 0; i < enemies; ++i) {
                    // Rows from 8 to 40 m ahead of the player, 3 m apart across.
                    const double x = -27 + (i % 10) * 6.0 + (i / 10 % 2) * 3.0;
                    // Ten enemies fill a row, and odd rows shift 3 m sideways: i = 13 stands at x
                    // = -6, z = -14. Fifty enemies end at z = 10, 40 m from the player at z = -30;
                    // from 81 on, rows fall beyond the far wall.
                    const double z = -22 + (i / 10) * 8.0;
                    crowd.push_back({{"name", "Enemy" + std::to_string(i + 1)},
                                     {"use", "Enemy"},
                                     {"position", {x, 0, z}},
                                     {"rotation", {0, 180, 0}}});
                }
                child["children"] = crowd;
            }
        }
    }
    std::ofstream(chapter) << scene.dump(1);
    return dir;
}

}  // namespace testsupport
