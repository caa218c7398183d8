#pragma once

#include <array>
#include <span>
#include <vector>

#include "app/window/Mat4.h"
#include "platform/engine/Math.h"

// Vertices of the world material, built on the CPU and uploaded whole (see GlPrograms for the
// layout): flat faces with their normal, colour and surface, boxes posed by a transform, and
// soft camera-facing puffs. A face's front is the side its normal points to; it is wound so that
// GL culls it from behind. Reused from frame to frame: clearing keeps the storage.
class WorldVertices {
public:
    // How a face looks beyond its colour: the surface pattern and how much it shines by itself
    // (0: lit by the sun, 1: its own colour whatever the light).
    struct Surface {
        int pattern = 0;
        float glow = 0.0f;
    };
    // A face of a solid in its own frame: the signs of the half size at its corners, in order
    // round it (a triangle repeats its last corner), and its outward normal.
    struct BoxFace {
        std::array<platform::Vec3, 4> signs;
        platform::Vec3 normal;
    };
    // The six faces of a box: Box's, and the view's for the arena's boxes.
    static constexpr std::array<BoxFace, 6> kBoxFaces{{
        {{{{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}}, {0, 1, 0}},
        {{{{-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}}}, {0, -1, 0}},
        {{{{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}}}, {1, 0, 0}},
        {{{{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}}}, {-1, 0, 0}},
        {{{{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}}}, {0, 0, 1}},
        {{{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}}, {0, 0, -1}},
    }};

    void Clear() { floats_.clear(); }
    [[nodiscard]] std::span<const float> Floats() const { return floats_; }
    [[nodiscard]] bool Empty() const { return floats_.empty(); }

    // A flat quadrilateral (corners in order round it) facing along `normal`; `uv` are the
    // surface coordinates of the corners, in metres.
    void Face(const std::array<platform::Vec3, 4>& corners, const platform::Vec3& normal,
              const std::array<platform::Vec2, 4>& uv, platform::Color colour, Surface surface);
    // The same, its surface coordinates taken from the corners where they are: across the
    // ground for a face that looks up or down, else along the face and up.
    void Face(const std::array<platform::Vec3, 4>& corners, const platform::Vec3& normal, platform::Color colour,
              Surface surface);
    // A box of half size `half` about `centre`, on its own axes, placed by `transform`; its
    // pattern runs in the box's own metres, so it moves with the box.
    void Box(const Mat4& transform, const platform::Vec3& centre, const platform::Vec3& half, platform::Color colour,
             Surface surface);
    // A plain box, lit by the sun.
    void Box(const Mat4& transform, const platform::Vec3& centre, const platform::Vec3& half, platform::Color colour);
    // A round, soft-edged disc of `size` across, facing the camera: `colour` at its middle
    // fading to nothing at its rim (flashes, fire, smoke).
    void Puff(const platform::Vec3& centre, float size, const platform::Vec3& right, const platform::Vec3& up,
              platform::Color colour, Surface surface);

    // The same lying flat on the ground, facing up (a scorch mark).
    void Patch(const platform::Vec3& centre, float size, platform::Color colour, Surface surface);

    // Surface coordinates of a point on a face of that normal.
    [[nodiscard]] static platform::Vec2 SurfaceUv(const platform::Vec3& point, const platform::Vec3& normal);

private:
    void Vertex(const platform::Vec3& p, const platform::Vec3& n, platform::Vec2 uv, platform::Color c, Surface s);

    std::vector<float> floats_;
};
