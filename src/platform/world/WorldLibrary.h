#pragma once

// Private to the world room: the seam between the world's classes, linked into every program,
// and their halves on Bullet and Recast/Detour, which live in the world library
// (libfpsgame_world.so). A program loads that library the first time it builds an arena, so a
// run that never enters a level (a menu script, the console's first screen, --help) starts
// without mapping and binding Bullet and Recast/Detour. The program finds it in a folder kept
// relative to its own (lib/fpsgame/ beside an installed bin/, the world room's build folder in
// the build tree), else along its run path (the tests').
// Where there is no dlopen (the browser), the same halves are linked into the program and Get
// calls their entry point.
//
// Nothing thrown crosses the seam, short of running out of memory: what can fail comes back as
// a message, so both builds report it alike. The classes check their arguments before they ask.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/engine/Math.h"
#include "platform/world/BodyId.h"
#include "platform/world/Bounds.h"
#include "platform/world/CollisionWorld.h"
#include "platform/world/Layer.h"
#include "platform/world/NavPath.h"
#include "platform/world/NavPoint.h"
#include "platform/world/NavSettings.h"
#include "platform/world/RayHit.h"
#include "platform/world/Solid.h"

namespace platform::world::library {

// What CollisionWorld asks of Bullet, with arguments already checked.
class Collision {
public:
    virtual ~Collision() = default;
    virtual BodyId AddBox(Vec3 halfExtents, Layer layer, int owner, int part) = 0;
    virtual BodyId AddCapsule(float radius, float height, Layer layer, int owner, int part) = 0;
    // Whether the id names a body of this world (not removed, not another world's).
    [[nodiscard]] virtual bool Has(BodyId id) const = 0;
    // These three take only ids that Has.
    virtual void SetBodyPose(BodyId id, Vec3 center, float yawDegrees) = 0;
    virtual void SetBodyEnabled(BodyId id, bool enabled) = 0;
    virtual void RemoveBody(BodyId id) = 0;
    [[nodiscard]] virtual std::optional<RayHit> CastRay(Vec3 from, Vec3 to, LayerMask layers) = 0;
    [[nodiscard]] virtual bool LineClear(Vec3 from, Vec3 to) = 0;
    [[nodiscard]] virtual std::optional<RayHit> CastSphere(Vec3 from, Vec3 to, float radius, LayerMask layers) = 0;
    [[nodiscard]] virtual std::optional<RayHit> CastCapsule(Vec3 fromFeet, Vec3 toFeet, float radius, float height,
                                                            LayerMask layers) = 0;
    [[nodiscard]] virtual bool CapsuleOverlaps(Vec3 feet, float radius, float height, LayerMask layers) = 0;
};

// What NavQuery asks of Detour, with points already checked.
class PathQuery {
public:
    virtual ~PathQuery() = default;
    // Whether the point's polygon is of this mesh.
    [[nodiscard]] virtual bool Knows(const NavPoint& point) const = 0;
    [[nodiscard]] virtual std::optional<NavPoint> Locate(Vec3 point, Vec3 searchHalfExtents) = 0;
    // `from` is a point the query Knows; so are the next two's.
    [[nodiscard]] virtual NavPoint MoveAlongSurface(const NavPoint& from, Vec3 to) = 0;
    [[nodiscard]] virtual NavPath FindPath(const NavPoint& from, const NavPoint& goal, std::span<Vec3> corners) = 0;
    [[nodiscard]] virtual bool Reachable(const NavPoint& from, const NavPoint& goal) = 0;
};

// A navigation mesh built by Recast and handed to Detour.
class Surface {
public:
    virtual ~Surface() = default;
    [[nodiscard]] virtual const Bounds& BuildBounds() const = 0;
    [[nodiscard]] virtual int PolygonCount() const = 0;
    // Null, with `error` set, when Detour cannot set up the search.
    [[nodiscard]] virtual std::unique_ptr<PathQuery> NewQuery(std::string& error) const = 0;
};

// The library's entry point: it makes the worlds and the meshes.
class Library {
public:
    // Null, with `error` set, when a piece cannot be made. The solids are already checked.
    [[nodiscard]] virtual std::unique_ptr<Collision> NewCollision(std::span<const Solid> solids,
                                                                  CollisionWorld::StaticShapes shapes,
                                                                  std::string& error) const = 0;
    // Null, with `error` set to the reason, when the mesh cannot be built (the message a
    // NavBuildError carries). The solids are already checked.
    [[nodiscard]] virtual std::unique_ptr<Surface> BuildSurface(std::span<const Solid> solids, const NavSettings& settings,
                                                                std::string& error) const = 0;

protected:
    ~Library() = default;
};

// The world library, loaded on the first call. Throws std::runtime_error, saying which file and
// why, when it cannot be loaded.
[[nodiscard]] const Library& Get();
// Loads the world library at `path` (a name alone is looked for as Get looks), for Get and for
// its tests; throws as Get does. Not in a build with the world linked in.
[[nodiscard]] const Library& Load(const char* path);

}  // namespace platform::world::library

// The symbol the library exports: its one Library.
extern "C" const platform::world::library::Library* fpsgame_world_library();
