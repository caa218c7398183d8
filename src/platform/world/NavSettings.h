#pragma once

namespace platform::world {

// How the navigation mesh is built, for one kind of walker. The defaults fit a human. A cell of
// half the radius erodes the mesh by exactly the radius; the fine height step keeps the mesh
// within about 5 cm above the ground (at no measurable cost to the build, which is spent across
// the ground, not up); a 60 x 60 m arena builds in about 25 ms (bench/world_bench.cpp).
struct NavSettings {
    float cellSize = 0.2f;               // grid step across the ground, metres
    float cellHeight = 0.05f;            // grid step upward, metres
    float agentRadius = 0.4f;            // the mesh keeps this far from walls and edges, metres
    float agentHeight = 1.8f;            // headroom needed to walk under something, metres
    float agentMaxClimb = 0.45f;         // tallest ledge walked up or down, metres
    float agentMaxSlopeDegrees = 45.0f;  // steepest walkable ground
    friend bool operator==(const NavSettings&, const NavSettings&) = default;
};

}  // namespace platform::world
