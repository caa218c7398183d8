#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"

class GameApp;
class ScriptConsole;
namespace combat {
class EnemyNpc;
class PlayerController;
}  // namespace combat

// An autonomous player of a level, with a skill from 0 (a first-timer) to 1 (a sharp player).
// It sees what a player sees (where the enemies are, which of them are in sight, its own hit
// points and clip, the map's walkable ground and its cover) and acts only through the
// console's player inputs (`kit look`, `kit hold`, `kit reload`, `kit switch`, `kit grenade`,
// the first two straight on the controller as the window gives them) and the HUD's health
// button: never `kit kill`. A recording of its game holds them all as console lines. Its own random numbers come from its seed, so
// a game with a bot repeats like any other.
//
// Each frame: pick the nearest enemy in sight; after its reaction time, turn toward it at its
// turn rate with an aim error, and hold the trigger once the sight is on it, strafing when
// skilled, with the loadout's secondary gun up close and its primary afar; with no enemy in
// sight, walk the navigation mesh toward the nearest living one.
// Hurt, a skilled bot backs off to cover to reload; low on health it spends a health pack.
class Bot {
public:
    // The play of a skill: each figure runs in a straight line from skill 0 to skill 1.
    struct Traits {
        double aimErrorDegrees;      // spread of its aim around the target
        double reactionSeconds;      // from an enemy coming into sight to the first shot
        double turnDegreesPerSecond; // how fast it swings its view
        double fireConeDegrees;      // how far off the target it still holds the trigger
        bool strafes;                // side-steps while it shoots
        bool headShots;              // aims at the head rather than the chest
        double coverHealth;          // hit points under which it backs off to cover; 0 never
        bool grenades;               // throws a grenade at a group
        [[nodiscard]] static Traits For(double skill);
    };

    Bot(GameApp& app, ScriptConsole& console, double skill, std::uint64_t seed);

    // A level has just started: its enemies and player are looked up again.
    void BeginLevel();
    // Before each frame of the level: looks, decides, gives its inputs.
    void Frame();

    // This level's rounds that left the gun, and those that hit an enemy.
    [[nodiscard]] int Rounds() const { return rounds_; }
    [[nodiscard]] int Hits() const { return hits_; }
    [[nodiscard]] const Traits& Play() const { return traits_; }

private:
    void Give(const std::string& line);
    [[nodiscard]] combat::EnemyNpc* PickTarget(const combat::PlayerController& player);
    [[nodiscard]] bool InSight(const combat::PlayerController& player, const combat::EnemyNpc& enemy);
    void Fight(combat::PlayerController& player, combat::EnemyNpc& target);
    void Seek(combat::PlayerController& player);
    bool TakeCover(combat::PlayerController& player);
    void TurnToward(combat::PlayerController& player, const platform::Vec3& point, double error);
    void Hold(float forward, float strafe, bool fire);
    void CountShots(const combat::PlayerController& player);
    void KeepArmed(combat::PlayerController& player);
    [[nodiscard]] double Now() const;
    [[nodiscard]] double Gauss();

    GameApp& app_;
    ScriptConsole& console_;
    Traits traits_;
    platform::Random random_;

    std::vector<platform::Ref<combat::EnemyNpc>> enemies_;
    platform::Ref<combat::PlayerController> player_;
    platform::Ref<combat::EnemyNpc> target_;
    double targetSince_ = 0.0;    // game time the target came into sight
    double nextLook_ = 0.0;       // game time of the next look round for enemies in sight
    double errorYaw_ = 0.0;       // this moment's aim error, degrees
    double errorPitch_ = 0.0;
    double nextError_ = 0.0;
    float strafe_ = 1.0f;
    double nextStrafeTurn_ = 0.0;
    // The path being walked with no enemy in sight.
    std::vector<platform::Vec3> path_;
    std::size_t pathIndex_ = 0;
    double nextPlan_ = 0.0;
    platform::Vec3 lastFeet_{};
    double stuckSince_ = -1.0;
    double unstickUntil_ = 0.0;
    // Cover: where it is heading while it reloads out of sight.
    bool covering_ = false;
    platform::Vec3 coverSpot_{};
    double coverUntil_ = 0.0;
    double nextGrenade_ = 0.0;
    double nextSwitch_ = 0.0;
    double nextHeal_ = 0.0;
    int healthVideos_ = 0;  // this level's rewarded videos for health
    // What it last handed the controller, so an unchanged hold is not given again.
    float heldForward_ = 0.0f;
    float heldStrafe_ = 0.0f;
    bool heldFire_ = false;
    std::uint64_t lastShot_ = 0;
    int rounds_ = 0;
    int hits_ = 0;
};
