#pragma once

#include <vector>

#include "app/window/Mat4.h"
#include "app/window/SurfaceLooks.h"
#include "app/window/WorldVertices.h"
#include "combat/enemies/EnemyBrain.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace platform {
class Engine;
}  // namespace platform
namespace combat {
class EnemyNpc;
}  // namespace combat

// The level's enemies as figures: legs in boots, a body in its vest and belt, arms holding a
// rifle, a helmeted head, sized from their body parts so that what is seen is what a round
// hits. They walk when they move (legs swinging with the ground covered), raise the rifle when
// they fight and kick with each shot (a flash at the muzzle), jab with it when close, flinch
// when hit, and when killed fall over backward and lie where they fell, the rifle dropped
// beside them.
class EnemyFigures {
public:
    // Game seconds a dead enemy takes to fall flat.
    static constexpr double kFallSeconds = 0.6;

    // Adds the enemies within `reach` of the eye: their bodies to `solid`, the flashes of their
    // shots (facing the camera along `right` and `up`) to `glow`.
    void Build(platform::Engine& engine, const SurfaceLooks& looks, const platform::Vec3& eye, float reach,
               const platform::Vec3& right, const platform::Vec3& up, WorldVertices& solid, WorldVertices& glow);

    // How enemy `index` (of the level's enemies) moved when last drawn, for tests: 0 to 1 of a
    // full stride, and of the rifle raised to the shoulder.
    struct Motion {
        float walking = 0.0f;
        float aiming = 0.0f;
    };
    [[nodiscard]] Motion MotionOf(std::size_t index) const {
        return index < memory_.size() ? Motion{memory_[index].walking, memory_[index].aiming} : Motion{};
    }

private:
    // What the view remembers of one enemy between frames, to see it move, shoot and be hurt.
    struct Memory {
        platform::Ref<combat::EnemyNpc> enemy;
        platform::Vec3 feet;
        double seenAt = 0.0;     // game time of the last frame it was drawn
        float stride = 0.0f;     // degrees of the walk cycle
        float walking = 0.0f;    // 0 standing .. 1 in full stride
        float aiming = 0.0f;     // 0 rifle low .. 1 at the shoulder
        float hitPoints = 0.0f;
        double hitAt = -1e9;
        int shots = 0;
        double shotAt = -1e9;
    };
    // The pose of one figure in its own frame (x right, y up, z ahead, feet at the origin).
    struct Pose {
        float swing = 0.0f;   // legs, degrees
        float aim = 0.0f;     // 0..1
        float kick = 0.0f;    // 0..1, just after a shot
        float flinch = 0.0f;  // 0..1, just after a hit
        float jab = 0.0f;     // 0..1, the rifle thrust of a strike
        float fall = 0.0f;    // degrees: 0 standing, 90 lying
        bool dead = false;
        float redden = 0.0f;  // share of the hit flash in the colours
    };
    struct Part {
        Mat4 local;
        platform::Vec3 centre;
        platform::Vec3 half;
        platform::Color colour;
        int pattern = 0;
    };

    void Assemble(const combat::EnemyNpc& enemy, const SurfaceLooks::Uniform& look, const Pose& pose,
               platform::Vec3& muzzle);
    void Emit(const combat::EnemyNpc& enemy, const Pose& pose, WorldVertices& solid);

    std::vector<Memory> memory_;
    std::vector<Part> parts_;  // of the figure being built; reused
};
