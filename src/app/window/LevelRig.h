#pragma once

#include <optional>

#include "platform/engine/Math.h"

namespace platform {
class Engine;
class FpsCamera;
class FpsPlayer;
class FpsWeapons;
class SceneNode;
}  // namespace platform

// The parts of the character kit the window drives in a level: the "Player" object with its
// weapon set, look camera and player part. Pointers are for the current call only.
struct LevelRig {
    // Eye height above the player object when its camera sits at the object's own place.
    static constexpr float kDefaultEyeHeight = 1.6f;

    platform::SceneNode* player = nullptr;
    platform::FpsWeapons* weapons = nullptr;
    platform::FpsCamera* camera = nullptr;    // may be null
    platform::FpsPlayer* playerPart = nullptr;  // may be null

    // The rig of the active scene: an active "Player" whose "FPS Weapons" child has a weapon set.
    [[nodiscard]] static std::optional<LevelRig> Find(const platform::Engine& engine);

    // Heading in degrees: the camera's yaw plus the turn of the player object and its parents.
    [[nodiscard]] float Yaw() const;
    [[nodiscard]] float Pitch() const;
    [[nodiscard]] platform::Vec3 Eye() const;
    // The unit look direction (yaw 0 looks along +z, yaw 90 along +x, pitch up positive).
    [[nodiscard]] platform::Vec3 Forward() const;
    // Where the kit puts objects: the sum of the positions up the parent chain.
    [[nodiscard]] static platform::Vec3 WorldPosition(const platform::SceneNode& node);
};
