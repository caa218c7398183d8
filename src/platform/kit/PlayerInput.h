#pragma once

namespace platform {

// What the player's hands hold for the next frame: walking, turning and the trigger. A front end
// (the window's keys, mouse and touch; the console's `kit move` and `kit fire`) sets it before a
// frame; the player's controller applies the rules to it during the frame. The one-off actions
// (reload, switch gun, throw, a single shot) are calls on PlayerController, made between frames
// like a button press.
struct PlayerInput {
    float forward = 0.0f;  // -1 walks back, 1 ahead
    float strafe = 0.0f;   // -1 steps left, 1 right
    // Look input since the last frame (mouse or finger travel), turned by the look sensitivity;
    // used up by the frame that applies it.
    float lookHorizontal = 0.0f;
    float lookVertical = 0.0f;  // positive looks up
    bool fire = false;          // the trigger is held
};

}  // namespace platform
