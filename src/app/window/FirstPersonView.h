#pragma once

#include <vector>

#include <SDL.h>

#include "app/window/CanvasLayout.h"
#include "platform/engine/Math.h"

namespace platform {
class Engine;
}
struct LevelRig;

// A software 3D view of the level from the player's eye: sky, a chequered floor fading into
// the distance, and every living enemy as boxes (legs, chest, head), drawn far to near with
// SDL_RenderGeometry. At low quality it renders into a half-resolution texture stretched
// over the view.
class FirstPersonView {
public:
    // Vertical field of view, and the near plane that geometry is clipped against.
    static constexpr float kFieldOfViewDegrees = 65.0f;
    static constexpr float kNearPlane = 0.05f;
    // The floor: tiles of this size out to this distance around the player.
    static constexpr float kTileSize = 2.0f;
    static constexpr float kFloorReach = 40.0f;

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
    struct Face {
        std::vector<platform::Vec3> corners;  // world, in order around the face
        SDL_Color colour;
        float depth = 0.0f;
    };

    void DrawScene(platform::Engine& engine, const LevelRig& rig, float w, float h, bool flash);
    void DrawPolygon(const Camera& camera, const std::vector<platform::Vec3>& corners, SDL_Color colour);
    void DrawGun(float w, float h, bool flash);

    SDL_Renderer& renderer_;
    SDL_Texture* lowTarget_ = nullptr;
    int lowW_ = 0;
    int lowH_ = 0;
    std::vector<SDL_Vertex> vertices_;  // reused every frame
};
