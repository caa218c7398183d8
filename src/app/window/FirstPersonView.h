#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "app/window/CanvasLayout.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace platform {
class Arena;
class ArenaStyle;
class Engine;
}  // namespace platform
struct LevelRig;

// A software 3D view of the level from the player's eye, drawn far to near with
// SDL_RenderGeometry: the sky, the arena's solids in their chapter's material colours, the
// enemies as boxes (legs, chest, head; a dead one falls over and lies where it fell), the
// grenades in flight, all fading into the chapter's fog with distance, then the gun in hand.
// A level without an arena stands on a chequered floor. At low quality it renders into a
// half-resolution texture stretched over the view.
//
// The arena's faces are cut into cells and coloured once per arena; a frame only culls, sorts
// and paints them. Its buffers are reused from frame to frame.
class FirstPersonView {
public:
    // Vertical field of view, and the near plane that geometry is clipped against.
    static constexpr float kFieldOfViewDegrees = 65.0f;
    static constexpr float kNearPlane = 0.05f;
    // Longest side of a cell of an arena face: small enough that the fog shades a long wall by
    // distance and that far-to-near order holds between neighbouring pieces.
    static constexpr float kCellSize = 2.0f;
    // The floor of a level without an arena: tiles of this size out to this distance.
    static constexpr float kTileSize = 2.0f;
    static constexpr float kFloorReach = 40.0f;
    // Game seconds a dead enemy takes to fall flat.
    static constexpr double kFallSeconds = 0.6;
    // Edge of the box a grenade in flight is drawn as.
    static constexpr float kGrenadeSize = 0.16f;
    // Height of the sky's band above the horizon where it fades into the fog, in degrees.
    static constexpr float kSkyFadeDegrees = 12.0f;

    explicit FirstPersonView(SDL_Renderer& renderer) : renderer_(renderer) {}
    ~FirstPersonView();
    FirstPersonView(const FirstPersonView&) = delete;
    FirstPersonView& operator=(const FirstPersonView&) = delete;

    // Draws the view into `screen` (pixels). `flash` lights the muzzle for a shot just fired.
    void Draw(platform::Engine& engine, const LevelRig& rig, const Box& screen, bool lowQuality, bool flash);

private:
    struct Camera {
        platform::Vec3 eye, right, up, forward;
        float focal = 1.0f;
        float cx = 0.0f;
        float cy = 0.0f;
    };
    // The chapter's sky and fog.
    struct Look {
        SDL_Color sky;
        SDL_Color fog;
        float fogStart = 0.0f;
        float fogEnd = 0.0f;
    };
    // One flat piece to paint, in world space: a quad, or a triangle (its last corner repeated).
    struct Face {
        std::array<platform::Vec3, 4> corners;
        platform::Vec3 normal;  // unit, outward
        platform::Vec3 centre;
        float radius = 0.0f;    // farthest corner from the centre
        SDL_Color colour;       // lit, before the fog
        bool ground = false;    // part of the floor everything stands on: painted first

        // Sets the centre, the radius and the colour, lit by the normal, once the corners and
        // the normal are in place.
        void Finish(SDL_Color base);
    };
    struct Painted {
        const Face* face;
        float depth;
    };

    void DrawScene(platform::Engine& engine, const LevelRig& rig, float w, float h, bool flash);
    [[nodiscard]] Look CurrentLook(platform::Engine& engine);
    void RefreshArena(platform::Engine& engine, platform::Arena* arena);
    void AddCheckerFloor(const Camera& camera, const Look& look);
    void AddBox(const platform::Vec3& feet, float yawDegrees, float fallDegrees, float lift,
                const platform::Vec3& centre, const platform::Vec3& half, SDL_Color colour);
    void AddEnemies(platform::Engine& engine);
    void AddGrenades(const LevelRig& rig);
    void DrawSky(const Camera& camera, float pitch, float w, float h, const Look& look);
    void Paint(const Camera& camera, const Look& look);
    void DrawGun(float w, float h, bool flash);

    SDL_Renderer& renderer_;
    SDL_Texture* lowTarget_ = nullptr;
    int lowW_ = 0;
    int lowH_ = 0;
    // The arena whose faces are cached, and the style they were coloured from.
    platform::Ref<platform::Arena> arena_;
    platform::Ref<platform::ArenaStyle> style_;
    bool arenaDrawn_ = false;         // arenaFaces_ holds the arena's solids
    std::vector<Face> arenaFaces_;    // rebuilt only when the arena changes
    // Reused every frame.
    std::vector<Face> frameFaces_;    // enemies, grenades, the chequered floor
    std::vector<Painted> painted_;
    std::vector<SDL_Vertex> vertices_;
};
