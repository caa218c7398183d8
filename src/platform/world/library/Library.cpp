// The world library's entry point. Whatever its halves throw stops here and goes back as a
// message, which the program's side of the seam turns into its own errors.
#include <exception>

#include "platform/world/WorldLibrary.h"
#include "platform/world/library/BulletCollision.h"
#include "platform/world/library/RecastSurface.h"

namespace platform::world::library {

namespace {

// What `make` makes, or null with `error` set to what it threw.
template <class Make>
auto Caught(std::string& error, Make make) -> decltype(make()) {
    try {
        return make();
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

class BulletAndRecast final : public Library {
public:
    std::unique_ptr<Collision> NewCollision(std::span<const Solid> solids, CollisionWorld::StaticShapes shapes,
                                            std::string& error) const override {
        return Caught(error, [&] { return NewBulletCollision(solids, shapes); });
    }

    std::unique_ptr<Surface> BuildSurface(std::span<const Solid> solids, const NavSettings& settings,
                                          std::string& error) const override {
        return Caught(error, [&] { return BuildRecastSurface(solids, settings); });
    }
};

}  // namespace

}  // namespace platform::world::library

extern "C" __attribute__((visibility("default"))) const platform::world::library::Library* fpsgame_world_library() {
    static const platform::world::library::BulletAndRecast library;
    return &library;
}
