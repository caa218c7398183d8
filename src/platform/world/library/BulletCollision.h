#pragma once

#include <memory>
#include <span>

#include "platform/world/WorldLibrary.h"

namespace platform::world::library {

// A collision world of these solids on Bullet.
[[nodiscard]] std::unique_ptr<Collision> NewBulletCollision(std::span<const Solid> solids,
                                                            CollisionWorld::StaticShapes shapes);

}  // namespace platform::world::library
