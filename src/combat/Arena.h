#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/world/BodyId.h"

namespace platform {
class Engine;
class SceneCheck;
class SceneNode;
namespace world {
class PhysicalWorld;
}  // namespace world
}  // namespace platform

namespace combat {

class EnemyNpc;

// The level's arena, on the level's root object (a child of "AllLevels"): its physical world
// (platform::world::PhysicalWorld, built from every SolidPiece under it: the collision world the
// shots, sight and grenades are cast in, the navigation mesh the enemies walk, the cover spots),
// the enemies' bodies in it, and the noises of the fight. The level being played registers its
// arena when it starts; the player and the enemies ask it their questions ("what does this round
// hit first?", "is the line between us clear?", "which way round the crate?") and never see the
// collision or navigation libraries.
//
// The world is built from the pieces the first time it is needed; a scene file's arenas are
// built and checked when the file loads (CheckLevel), so a level starts without the wait.
class Arena : public platform::Component {
public:
    // Path searches allowed per frame across all enemies: a search is the costly part of an
    // enemy's frame, and a wait of a frame or two for a new path goes unnoticed.
    static constexpr int kPathSearchesPerFrame = 1;
    // Noises kept for the enemies to hear; more in one frame overwrite the oldest.
    static constexpr std::size_t kNoiseCapacity = 16;
    // Corners of one enemy path.
    static constexpr std::size_t kMaxPathCorners = 32;
    // How far a round with no range of its own can reach.
    static constexpr float kUnlimitedRange = 1000.0f;

    struct ShotHit {
        EnemyNpc* enemy = nullptr;  // null: the round met the arena's geometry (for this call only)
        std::string_view part;      // the enemy's body part (the arena keeps the text)
        float distance = 0.0f;      // from the start of the ray
        platform::Vec3 point;
        platform::Vec3 normal;
    };
    struct Noise {
        std::uint64_t serial = 0;
        platform::Vec3 position;
        float radius = 0.0f;
    };

    Arena();
    ~Arena() override;

    // The registered arena of the level being played, or null.
    [[nodiscard]] static Arena* Active(const platform::Engine& engine);
    // The arena of the level that holds `node` (an ancestor's), else the active one.
    [[nodiscard]] static Arena* Of(const platform::SceneNode& node);

    // Hands in a world built elsewhere (the scene-file check builds each level's once).
    void Adopt(std::shared_ptr<platform::world::PhysicalWorld> built);
    // The scene file's check of a level's arena: its world builds, the player's start and every
    // enemy spawn stand in the open and apart, and every enemy (and each point of its route)
    // can be walked to from the player's start. Keeps the built world for the level's start.
    static void CheckLevel(Arena& arena, const platform::SceneCheck& at);

    // The level's player start: a child of the level's root.
    static constexpr const char* kPlayerStartName = "PlayerPosition";
    // Two spawns (the player's, enemies') closer than this on the ground stand in each other.
    static constexpr float kSpawnApart = 0.7f;
    // The capsule a spawn must have room for.
    static constexpr float kSpawnRadius = 0.35f;
    static constexpr float kSpawnHeight = 1.8f;
    // The world, built now from the solids if it was not yet. Throws std::runtime_error when the
    // solids make no walkable arena.
    [[nodiscard]] platform::world::PhysicalWorld& World();

    // --- questions of the fight ---
    // The first thing a ray from `from` along the unit `direction` meets within `range` (0: no
    // limit): the arena's geometry or a living enemy's body part.
    [[nodiscard]] std::optional<ShotHit> CastShot(const platform::Vec3& from, const platform::Vec3& direction,
                                                  float range);
    // No geometry between the two points.
    [[nodiscard]] bool LineClear(const platform::Vec3& from, const platform::Vec3& to);
    // A sphere of `radius` moved from `from` to `to` against the geometry: the first contact.
    [[nodiscard]] std::optional<ShotHit> SweepSphere(const platform::Vec3& from, const platform::Vec3& to,
                                                     float radius);
    // A blast of `damage` at its centre, falling to 0 at `radius`, on every living enemy whose
    // chest it reaches in the open (a wall between shields it). Each hit is reported as from
    // `attacker`, standing at `attackerEye`.
    void Blast(const platform::Vec3& centre, float radius, float damage, platform::SceneNode* attacker,
               const platform::Vec3& attackerEye);

    // --- the enemies ---
    // Puts the enemy's body parts into the collision world; returns its slot.
    int AddEnemy(EnemyNpc& enemy);
    // Moves the enemy's body parts with it (cheap: the collision world catches up when a round
    // is next cast).
    void PoseEnemy(int slot, const platform::Vec3& feet, float yawDegrees);
    // A dead enemy's parts take no more rounds.
    void RetireEnemy(int slot);
    // The walkable point nearest `point`, if one lies close.
    [[nodiscard]] std::optional<platform::Vec3> OnMesh(const platform::Vec3& point);
    // A path's corners from `from` to `to` into `corners`; returns how many, 0 when no path.
    // Returns nullopt, doing nothing, when this frame's searches are used up: ask again next
    // frame. `complete` tells whether the path reaches `to` (else it ends as near as it can).
    [[nodiscard]] std::optional<std::size_t> PlanPath(const platform::Vec3& from, const platform::Vec3& to,
                                                      std::span<platform::Vec3> corners, bool& complete);
    // A spot behind cover within `maxDistance` of `from` whose line to `threatEye` is blocked,
    // the nearest such; nullopt when none.
    [[nodiscard]] std::optional<platform::Vec3> FindCover(const platform::Vec3& from, const platform::Vec3& threatEye,
                                                          float maxDistance);

    // --- noises ---
    void MakeNoise(const platform::Vec3& position, float radius);
    // The noises made after serial `after`, oldest first, of the last kNoiseCapacity (older ones
    // are overwritten): a listener pays for what is new to it, however far behind it is.
    template <class F>
    void ForEachNoiseAfter(std::uint64_t after, F&& visit) const {
        const std::uint64_t overwritten = noiseSerial_ > kNoiseCapacity ? noiseSerial_ - kNoiseCapacity : 0;
        for (std::uint64_t s = std::max(after, overwritten) + 1; s <= noiseSerial_; ++s) {
            visit(noises_[s % kNoiseCapacity]);
        }
    }
    [[nodiscard]] std::uint64_t NoiseSerial() const { return noiseSerial_; }

protected:
    void OnStart() override;
    void OnUpdate(float deltaTime) override;

private:
    struct EnemySlot {
        platform::Ref<EnemyNpc> enemy;
        std::vector<platform::world::BodyId> bodies;  // collision bodies, one per body part
        std::vector<std::string> parts;               // their names
        std::vector<platform::Vec3> offsets;          // part centres relative to the feet, unturned
        platform::Vec3 feet;
        float yaw = 0.0f;
    };

    std::shared_ptr<platform::world::PhysicalWorld> world_;
    std::vector<EnemySlot> enemies_;
    std::array<Noise, kNoiseCapacity> noises_{};
    std::uint64_t noiseSerial_ = 0;
    int pathSearchesLeft_ = kPathSearchesPerFrame;
};

}  // namespace combat
