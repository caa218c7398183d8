#pragma once

#include <memory>
#include <optional>
#include <span>

#include "platform/engine/Math.h"
#include "platform/world/BodyId.h"
#include "platform/world/Layer.h"
#include "platform/world/RayHit.h"
#include "platform/world/Solid.h"

namespace platform::world {

namespace library {
class Collision;
}

// The level's collision world: the arena's solids and the moving bodies (enemy body parts, the
// player) behind questions the game asks, such as "what does this shot hit first?". Every
// query answers with the nearest hit among the layers it names, so a wall in front of a body
// stops the shot at the wall. Queries allocate nothing.
//
// A body's pose is stored when it is set and reaches the broad phase only at the next query
// that names the body's layer, so frames without shots pay nothing for bodies that move. That is
// why the queries, which change no answer, still must not run on two threads at once.
class CollisionWorld {
public:
    // How the static solids are shaped for the queries. One triangle mesh under a bounding-volume
    // tree answers a ray about twice as fast as one convex shape per solid, so it is the default:
    // rays are what every shot and every sight check asks. Capsule sweeps go the other way (a
    // mover's step takes about twice as long on the mesh). bench/world_bench.cpp measures both.
    // A level keeps both (RaysOnMeshSweepsOnPieces): its rays ask the mesh, its sweeps and
    // overlaps the pieces, so the player's walk, which a headless run of many levels spends most
    // of its time in, goes at the pieces' pace while every shot keeps the mesh's.
    enum class StaticShapes { TriangleMesh, ConvexPieces, RaysOnMeshSweepsOnPieces };

    // Throws std::invalid_argument when a solid is unusable (see CheckSolids).
    explicit CollisionWorld(std::span<const Solid> solids, StaticShapes shapes = StaticShapes::TriangleMesh);
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // A box of the given half extents, centred on its pose (at the origin until the first
    // SetBodyPose). `owner` and `part` come back in the hits on it (an enemy index and which
    // part of it). Throws std::invalid_argument for a half extent that is not above 0.
    [[nodiscard]] BodyId AddBox(Vec3 halfExtents, Layer layer, int owner, int part);
    // An upright capsule of the given radius and total height, centred on its pose. Throws
    // std::invalid_argument when it is not above 0 or shorter than its two caps.
    [[nodiscard]] BodyId AddCapsule(float radius, float height, Layer layer, int owner, int part = 0);
    // Places the body: its centre and its heading about the vertical axis. Cheap; see above.
    void SetBodyPose(BodyId id, Vec3 center, float yawDegrees);
    // A disabled body is not hit (a dead enemy's parts) until enabled again.
    void SetBodyEnabled(BodyId id, bool enabled);
    void RemoveBody(BodyId id);
    // These three throw std::invalid_argument for an id of a removed body or of another world.

    // The nearest hit on the segment from `from` to `to`.
    [[nodiscard]] std::optional<RayHit> CastRay(Vec3 from, Vec3 to, LayerMask layers) const;
    // True when no geometry stands between the two points (sight).
    [[nodiscard]] bool LineClear(Vec3 from, Vec3 to) const;
    // The first contact of a sphere moved from `from` to `to` (centres): a grenade's step.
    [[nodiscard]] std::optional<RayHit> CastSphere(Vec3 from, Vec3 to, float radius, LayerMask layers) const;
    // The first contact of an upright capsule whose feet move from `fromFeet` to `toFeet`; the
    // hit's distance is how far the feet moved until then.
    [[nodiscard]] std::optional<RayHit> CastCapsule(Vec3 fromFeet, Vec3 toFeet, float radius, float height,
                                                    LayerMask layers) const;
    // True when an upright capsule standing on `feet` reaches into what the layers hold by more
    // than a touch (a spawn point inside geometry).
    [[nodiscard]] bool CapsuleOverlaps(Vec3 feet, float radius, float height, LayerMask layers) const;
    // The queries throw std::invalid_argument for a point that is not finite or a shape size
    // that is not above 0. A ray or sweep of zero length hits nothing.

private:
    // Bullet's half, in the world library.
    std::unique_ptr<library::Collision> impl_;
};

}  // namespace platform::world
