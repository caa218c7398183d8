#pragma once

#include <optional>

#include "platform/engine/Math.h"

namespace platform {
class Engine;
class FpsCamera;
class SceneNode;
}  // namespace platform
namespace combat {
class FpsPlayer;
class FpsWeapons;
class PlayerController;
}  // namespace combat

// The parts of the character kit the window reads and drives in a level: the "Player" object
// with its controller, weapon set, look camera and player part. Pointers are for the current
// call only.
struct LevelRig {
    platform::SceneNode* player = nullptr;
    combat::PlayerController* controller = nullptr;
    combat::FpsWeapons* weapons = nullptr;
    platform::FpsCamera* camera = nullptr;      // may be null
    combat::FpsPlayer* playerPart = nullptr;  // may be null

    // The rig of the active scene: an active "Player" with a controller and a weapon set.
    [[nodiscard]] static std::optional<LevelRig> Find(const platform::Engine& engine);

    [[nodiscard]] float Yaw() const;
    [[nodiscard]] float Pitch() const;
    [[nodiscard]] platform::Vec3 Eye() const;
    // The unit look direction (yaw 0 looks along +z, yaw 90 along +x, pitch up positive).
    [[nodiscard]] platform::Vec3 Forward() const;
};
