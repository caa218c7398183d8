#pragma once

namespace platform::world {

// How the navigation mesh is built, for one kind of walker. The defaults fit a human: a cell of
// half the radius keeps the mesh's edge within a few centimetres of where the radius puts it.
struct NavSettings {
    float cellSize = 0.2f;            // grid step across the ground, metres
    float cellHeight = 0.1f;          // grid step upward, metres
    float agentRadius = 0.4f;         // the mesh keeps this far from walls and edges, metres
    float agentHeight = 1.8f;         // headroom needed to walk under something, metres
    float agentMaxClimb = 0.45f;      // tallest ledge walked up or down, metres
    float agentMaxSlopeDegrees = 45.0f;  // steepest walkable ground
};

}  // namespace platform::world
