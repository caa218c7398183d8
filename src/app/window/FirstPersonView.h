#pragma once

#include <memory>

#include "app/window/EnemyFigures.h"
#include "app/window/GlApi.h"
#include "app/window/GlMesh.h"
#include "app/window/GlTarget.h"
#include "app/window/GrenadeEffects.h"
#include "app/window/GunInHand.h"
#include "app/window/Mat4.h"
#include "app/window/SurfaceLooks.h"
#include "app/window/WorldVertices.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace platform {
class SceneLook;
class Engine;
}  // namespace platform
namespace combat {
class Arena;
}  // namespace combat
class GlDevice;
struct LevelRig;

// The level seen from the player's eye, drawn with a depth buffer so that whatever is nearer
// hides what is behind it: the sky with its sun over the horizon's fog, the arena's solids lit
// by the sun in their chapter's materials (colour from the chapter's SceneLook, grain from its
// SurfaceLooks), the enemies (EnemyFigures), the grenades and their bursts (GrenadeEffects),
// everything fading into the fog with distance, and over it all the gun in hand (GunInHand).
// A level without an arena stands on a chequered floor.
//
// The view draws into a picture of its own and copies it into place: at high quality one of the
// view's full size with four samples a pixel, at low quality one of half its width and height,
// each pixel doubled. The arena's vertices are built once per arena; the rest is built every
// frame into buffers that are kept.
class FirstPersonView {
public:
    // Vertical field of view of the world, and the near plane.
    static constexpr float kFieldOfViewDegrees = 65.0f;
    static constexpr float kNearPlane = 0.05f;
    // The gun in hand is drawn through a lens of its own, so it keeps its size whatever the
    // view's field, and never reaches into a wall.
    static constexpr float kGunFieldOfViewDegrees = 55.0f;
    // Game seconds a dead enemy takes to fall flat.
    static constexpr double kFallSeconds = EnemyFigures::kFallSeconds;
    // Height of the sky's band above the horizon where it fades into the fog, in degrees.
    static constexpr float kSkyFadeDegrees = 12.0f;
    // The floor of a level without an arena: tiles of this size out to this distance.
    static constexpr float kTileSize = 2.0f;
    static constexpr float kFloorReach = 40.0f;
    // Samples a pixel at high quality (fewer where the GL offers fewer).
    static constexpr int kHighQualitySamples = 4;

    enum class Quality { Low, High };

    explicit FirstPersonView(const GlDevice& device);
    ~FirstPersonView();
    FirstPersonView(const FirstPersonView&) = delete;
    FirstPersonView& operator=(const FirstPersonView&) = delete;

    // Draws the view into the rectangle (x, y from GL's lower-left corner; w x h pixels) of
    // `framebuffer`. `flash` lights the muzzle for a round just fired.
    void Draw(platform::Engine& engine, const LevelRig& rig, GLuint framebuffer, int x, int y, int w, int h,
              Quality quality, bool flash);

    [[nodiscard]] const GunInHand& Gun() const { return gun_; }
    [[nodiscard]] const EnemyFigures& Enemies() const { return enemies_; }
    [[nodiscard]] const GrenadeEffects& Grenades() const { return grenades_; }

private:
    // The chapter's sky and fog.
    struct Look {
        platform::Color sky;
        platform::Color fog;
        float fogStart = 0.0f;
        float fogEnd = 0.0f;
    };
    [[nodiscard]] Look CurrentLook(platform::Engine& engine);
    void RefreshArena(platform::Engine& engine, combat::Arena* arena);
    void AddCheckerFloor(const platform::Vec3& eye, const Look& look);
    void UseWorld(const Mat4& viewProj, const platform::Vec3& eye, const platform::Vec3& sun, bool fog, const Look& look,
                  bool detailed) const;

    const GlDevice& device_;
    const GlApi& gl_;
    std::unique_ptr<GlTarget> target_;
    GlMesh sky_;
    GlMesh arenaMesh_;
    GlMesh solidMesh_;
    GlMesh smokeMesh_;
    GlMesh fireMesh_;
    GlMesh gunMesh_;
    GlMesh gunGlowMesh_;
    // The arena whose vertices are built, and the style they were coloured from.
    platform::Ref<combat::Arena> arena_;
    platform::Ref<platform::SceneLook> style_;
    bool arenaDrawn_ = false;  // arenaMesh_ holds the arena's solids
    SurfaceLooks looks_{""};
    EnemyFigures enemies_;
    GunInHand gun_;
    GrenadeEffects grenades_;
    // Reused every frame.
    WorldVertices arenaVertices_;
    WorldVertices solid_;
    WorldVertices smoke_;
    WorldVertices fire_;
    WorldVertices gunSolid_;
    WorldVertices gunGlow_;
};
