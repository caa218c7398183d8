#pragma once

namespace platform::ads {

// What happened to one kind of advert since the client was made, over all its objects.
// Calls are counted when made; answers when their event reaches the main loop.
struct AdCounts {
    int loads = 0;        // LoadAd calls
    int filled = 0;       // loads answered with an advert
    int failedLoads = 0;  // loads answered without one
    int showCalls = 0;    // Show calls, whether anything could be shown or not
    int opened = 0;       // overlays that opened (a banner's: the player tapped it)
    int failedShows = 0;  // Show calls on a ready advert that showed nothing, and rewarded
                          // Show calls on an advert that was not ready
    int rewards = 0;      // rewards earned (as delivered: a reward delivered twice counts twice)
    int watched = 0;      // rewarded videos watched to their end, each earning one reward
    int closed = 0;       // overlays that closed
    int hideCalls = 0;    // banner Hide calls

    friend bool operator==(const AdCounts&, const AdCounts&) = default;
};

}  // namespace platform::ads
