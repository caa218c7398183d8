#pragma once

// Reading the level's 3-D view off a drawn picture: the pixel looked at, its colour, and the
// turn of the view that puts a point of the world under it.
#include <SDL.h>

#include "platform/engine/Math.h"

namespace combat {
class PlayerController;
}  // namespace combat

namespace windowtest {

// A point just below the crosshair: the view there, clear of the HUD's crosshair sprite.
constexpr int kProbeX = 640;
constexpr int kProbeY = 400;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
// The pixel of a picture as OffscreenShot reads it back.
Rgb PixelAt(SDL_Surface& surface, int x, int y);
Rgb ToRgb(const platform::Color& c);
// How far the pixel is from the colour under some uniform light (the largest channel error at
// the best-fitting brightness).
float LitDistance(const Rgb& pixel, const Rgb& colour);

// Turns the player's view so that the probe pixel sees `target`.
void SightProbeAt(combat::PlayerController& controller, const platform::Vec3& target);

}  // namespace windowtest
