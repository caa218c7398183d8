#pragma once

// Private to the world library: what a mesh holds and its queries read.
#include <memory>

#include <DetourNavMesh.h>

#include "platform/world/Bounds.h"

namespace platform::world::library {

struct NavMeshData {
    struct FreeMesh {
        void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    };

    Bounds bounds;
    int polygons = 0;
    std::unique_ptr<dtNavMesh, FreeMesh> mesh;
};

// The flag every walkable polygon carries; the query filter walks only those.
inline constexpr unsigned short kWalkablePolygon = 1;

}  // namespace platform::world::library
