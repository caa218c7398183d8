#pragma once

namespace platform::world {

// What NavQuery::FindPath wrote into the caller's buffer.
struct NavPath {
    int cornerCount = 0;     // corners written: the start first, then each turn, then the end; 0: no path
    bool reachesEnd = false; // false: a partial path, ending where the mesh comes nearest to the target
    bool truncated = false;  // the buffer held only the first corners of a longer path
};

}  // namespace platform::world
