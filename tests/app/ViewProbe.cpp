/*
 * A test first turns the player's view so that a world point falls on the probe pixel, then reads
 * that pixel from the drawn picture and compares it with an expected colour. Expected colours are
 * scaled to 0-255 channels, and the comparison ignores overall brightness.
 */
#include "ViewProbe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/window/CanvasLayout.h"
#include "app/window/FirstPersonView.h"
#include "combat/player/PlayerController.h"

namespace windowtest {

Rgb PixelAt(SDL_Surface& surface, int x, int y) {
    // The pitch counts bytes, so the row is found on a byte pointer before it is indexed as 32-bit
    // pixels; the surface must have four bytes per pixel.
    const auto* row = static_cast<const Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], surface.format, &r, &g, &b);
    return {r, g, b};
}

Rgb ToRgb(const platform::Color& c) {
    return {static_cast<int>(std::lround(c.r * 255.0f)), static_cast<int>(std::lround(c.g * 255.0f)),
            static_cast<int>(std::lround(c.b * 255.0f))};
}

float LitDistance(const Rgb& pixel, const Rgb& colour) {
    const float dot = static_cast<float>(pixel.r * colour.r + pixel.g * colour.g + pixel.b * colour.b);
    const float norm = static_cast<float>(colour.r * colour.r + colour.g * colour.g + colour.b * colour.b);
    // The least-squares brightness: pixel (100, 50, 0) against colour (200, 100, 0) gives 25000 /
    // 50000 = 0.5, hence distance 0. A black colour would divide by zero, so k stays 0.
    const float k = norm > 0.0f ? dot / norm : 0.0f;
    return std::max({std::abs(pixel.r - k * colour.r), std::abs(pixel.g - k * colour.g), std::abs(pixel.b - k * colour.b)});
}

void SightProbeAt(combat::PlayerController& controller, const platform::Vec3& target) {
    const double halfHeight = CanvasLayout::kHeight / 2.0;
    const double focal = halfHeight / std::tan(FirstPersonView::kFieldOfViewDegrees * std::numbers::pi / 360.0);
    const double below = std::atan((kProbeY - halfHeight) / focal) * 180.0 / std::numbers::pi;
    const platform::Vec3 toward = target - controller.Eye();
    // The view's centre aims off the target by the probe row's angle, so the target lands on that
    // row and not under the crosshair.
    controller.LookAt(platform::YawOf(toward), platform::PitchOf(toward) + static_cast<float>(below));
}

}  // namespace windowtest
