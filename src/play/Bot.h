#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "play/BotExplorer.h"
#include "play/BotSenses.h"
#include "play/BotTraits.h"

class GameApp;
class ScriptConsole;
namespace combat {
class EnemyNpc;
class PlayerController;
}  // namespace combat

// An autonomous player of a level, with a skill from 0 (a first-timer) to 1 (a sharp player):
// BotTraits says what each skill plays like. It knows only what a player knows (BotSenses: what
// is in its view, what it hears, where a hit came from, and what it remembers of them; its own
// hit points and clip; the map's walkable ground and cover) and acts only through the console's
// player inputs (`kit look`, `kit hold`, `kit reload`, `kit switch`, `kit grenade`, the first
// two straight on the controller as the window gives them) and the HUD's health button: never
// `kit kill`. A recording of its game holds them all as console lines. Its own random numbers
// come from its seed, so a game with a bot repeats like any other.
//
// Each frame it looks and listens (a glance every tenth of a second), then: with an enemy in
// view, after its reaction time it turns toward it at its turn rate with its aim error and
// fires once the aim is good enough for the gun (BotTraits' RoundOnTarget: a slow gun waits for
// a shot that lands, a quick one sprays), closing to the distance it likes, side-stepping when
// shot at, the loadout's secondary gun up close and the primary afar; hurt, it backs off to
// cover to reload; low on health, it spends a health pack. With no enemy in view it walks the
// navigation mesh to where it last saw or heard one, looking there; knowing of none, it explores
// the places of the arena it has not yet seen, looking about as it goes.
class Bot {
public:
    // What it is doing, for tests and a reader of its play.
    enum class Intent {
        Idle,         // the level stands still, or there is nothing to do
        Explore,      // knows of no enemy: walks to a place not yet seen
        Investigate,  // walks to where it heard a noise or felt a hit from
        Chase,        // walks to where it last saw an enemy
        Fight,        // an enemy in view
        Cover,        // backs off behind cover to reload
    };

    Bot(GameApp& app, ScriptConsole& console, double skill, std::uint64_t seed);

    // A level has just started: its enemies and player are looked up again, what it knew of the
    // last level is forgotten, and the weapon set is read for what it holds.
    void BeginLevel();
    // Before each frame of the level: looks, decides, gives its inputs.
    void Frame();

    // This level's rounds that left the gun, and those that hit an enemy.
    [[nodiscard]] int Rounds() const { return rounds_; }
    [[nodiscard]] int Hits() const { return hits_; }
    [[nodiscard]] const BotTraits& Traits() const { return traits_; }
    [[nodiscard]] Intent CurrentIntent() const { return intent_; }
    // Whether it has seen the level's enemy `index` (of Combatants::LevelEnemies) this level.
    [[nodiscard]] bool HasSeen(int index) const { return memory_.EverSaw(index); }
    [[nodiscard]] bool HasHeard() const { return memory_.EverHeard(); }
    // What the gun of weapon slot `slot` is worth to it (ExpectedDamagePerSecond); 0 for a slot
    // it has not seen in a level's weapon set yet.
    [[nodiscard]] double GunValue(int slot) const;

private:
    void Give(const std::string& line);
    void Sense(combat::PlayerController& player);
    [[nodiscard]] combat::EnemyNpc* PickTarget(const combat::PlayerController& player);
    void Fight(combat::PlayerController& player, combat::EnemyNpc& target);
    // Walks the mesh toward `goal`, looking at `look` (or along the way, scanning, when none);
    // false when no way there is found.
    bool WalkTo(combat::PlayerController& player, const platform::Vec3& goal, const platform::Vec3* look);
    bool TakeCover(combat::PlayerController& player);
    void TurnToward(combat::PlayerController& player, const platform::Vec3& point, double error);
    // Walks toward the world heading `yawDegrees` at `speed`, whatever way the view faces.
    void WalkAlong(const combat::PlayerController& player, double yawDegrees, float speed, bool fire);
    void Hold(float forward, float strafe, bool fire);
    void CountShots(const combat::PlayerController& player);
    void KeepArmed(combat::PlayerController& player);
    void ReloadWhileQuiet(combat::PlayerController& player);
    void ReadWeapons();
    [[nodiscard]] double Now() const;
    [[nodiscard]] double Gauss();

    GameApp& app_;
    ScriptConsole& console_;
    BotTraits traits_;
    platform::Random random_;
    BotMemory memory_;
    BotExplorer explorer_;
    std::map<int, BotGun> guns_;  // by weapon slot, as the last level's set held them
    Intent intent_ = Intent::Idle;

    std::vector<platform::Ref<combat::EnemyNpc>> enemies_;
    std::vector<bool> inView_;  // per enemy, at the last look
    platform::Ref<combat::PlayerController> player_;
    platform::Ref<combat::EnemyNpc> target_;
    double targetSince_ = 0.0;    // game time the target came into view
    double nextLook_ = 0.0;       // game time of the next glance round
    std::uint64_t noiseHeard_ = 0;  // the arena's last noise it has listened to
    std::uint64_t hitsFelt_ = 0;    // the player's hits taken that it has turned to
    double errorYaw_ = 0.0;       // this moment's aim error, degrees
    double errorPitch_ = 0.0;
    double nextError_ = 0.0;
    float strafe_ = 1.0f;       // the side it steps to
    bool strafing_ = false;     // whether it side-steps until the next choice
    double nextStrafeTurn_ = 0.0;
    // The way being walked.
    std::vector<platform::Vec3> path_;
    std::size_t pathIndex_ = 0;
    platform::Vec3 pathGoal_{};
    double nextPlan_ = 0.0;
    platform::Vec3 lastFeet_{};
    double stuckSince_ = -1.0;
    double unstickUntil_ = 0.0;
    int stuckTimes_ = 0;  // times stuck on the way to this goal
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
