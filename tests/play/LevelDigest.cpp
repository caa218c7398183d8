/*
 * Writes the engine's current state as one line of text, so that two plays can be compared as
 * strings. The frame, scene and clock come first, then labelled groups for what the scene holds,
 * then the profile's figures. A part that is absent adds no text, so its coming or going shows as
 * a difference too. Numbers are rounded to fixed decimals, and a smaller drift does not show.
 */
#include "LevelDigest.h"

#include <fmt/format.h>

#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "level/GameController.h"
#include "platform/kit/FpsRig.h"
#include "play/GameApp.h"
#include "profile/StaticKey.h"

std::string LevelDigest(GameApp& app) {
    platform::Engine& engine = app.GetEngine();
    std::string line = fmt::format("{} {} {:.6f}", engine.FrameCount(), engine.Loader().ActiveSceneName(),
                                   engine.Clock().Time());
    if (const auto* controller = engine.FindComponent<GameController>()) line += fmt::format(" t{:.5f}", controller->levelTime);
    // The enemies are written inside this block too, so a scene without the player's node gets
    // neither its figures nor theirs.
    if (platform::SceneNode* node = engine.Find(platform::FpsRig::kPlayerName)) {
        if (const auto* player = node->GetComponent<combat::PlayerController>()) {
            const platform::Vec3 feet = player->Feet();
            line += fmt::format(" p({:.5f} {:.5f} {:.5f} {:.4f} {:.4f}) r{}", feet.x, feet.y, feet.z, player->ViewYaw(),
                                player->ViewPitch(), player->RoundsFired());
        }
        if (const combat::FpsPlayer* part = combat::Combatants::FindPlayerPart(engine)) {
            line += fmt::format(" hp{:.4f}", part->hitPoints);
        }
        for (const combat::EnemyNpc* enemy : combat::Combatants::LevelEnemies(engine)) {
            const platform::Vec3 feet = enemy->Feet();
            line += fmt::format(" e({:.5f} {:.5f} {:.5f} {} {:.3f})", feet.x, feet.y, feet.z,
                                combat::EnemyStateName(enemy->State()), enemy->hitPoints);
        }
    }
    for (const std::string_view key : {StaticKey::Cash, StaticKey::Medal, StaticKey::Star, StaticKey::TotalEnemyKillShot,
                                       StaticKey::ShotAccuracy, StaticKey::LongestShot}) {
        // A key with no value is left out, which keeps it distinct from one stored as 0. A whole
        // number is printed as it is and a float with five decimals, so 1 and 1.0 give `=1` and
        // `=1.00000`.
        if (const auto value = app.Prefs().Peek(key)) {
            line += std::holds_alternative<int>(*value) ? fmt::format(" {}={}", key, std::get<int>(*value))
                                                        : fmt::format(" {}={:.5f}", key, std::get<float>(*value));
        }
    }
    return line;
}
