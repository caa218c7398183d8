#pragma once

// Chapter 1's first level as the benches play it: the shipped game (or a copy of its content)
// on a fresh profile with consent given, the level loaded at once and its player unable to die,
// so that the fight goes on for as long as it is timed.
#include <filesystem>
#include <memory>
#include <vector>

#include "play/GameApp.h"

namespace platform {
class Engine;
}  // namespace platform
namespace combat {
class EnemyNpc;
}  // namespace combat

namespace bench {

// Frames run before measuring a fight: the enemies notice the player, react and take it up.
constexpr int kFightWarmUpFrames = 300;

// The game from `content` started on a fresh profile, consent given.
[[nodiscard]] std::unique_ptr<GameApp> StartGame(const std::filesystem::path& content);
// Chapter 1's first level loaded at once, its player unable to die; no frame run.
void EnterFirstLevel(GameApp& app);
// The game started and in the first level, the fight warmed up, the countdown never ending.
[[nodiscard]] std::unique_ptr<GameApp> StartFight(const std::filesystem::path& content);
// The enemies chasing, shooting at, striking or taking cover from the player.
[[nodiscard]] int Fighting(const std::vector<combat::EnemyNpc*>& enemies);

}  // namespace bench
