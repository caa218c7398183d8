#pragma once

#include <string>

class GameApp;

// A line of what a level is at this frame: the clock, the countdown, the player's place, view,
// hit points and gun, and every enemy's place, state and hit points; the profile's lasting
// figures. Two games that went the same way give the same lines, frame for frame.
[[nodiscard]] std::string LevelDigest(GameApp& app);
