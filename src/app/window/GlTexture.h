#pragma once

#include <cstdint>
#include <memory>

#include "app/window/GlApi.h"

struct SDL_Surface;

// A picture on the GPU: 8-bit red, green, blue and alpha, sampled linearly (or at the nearest
// texel) and clamped at its edges.
class GlTexture {
public:
    // `rgba` holds w x h pixels of four bytes, top row first; null leaves it blank.
    GlTexture(const GlApi& gl, int w, int h, const std::uint8_t* rgba, bool nearest = false);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // The surface's pixels in any SDL format. Null when the surface cannot be converted.
    [[nodiscard]] static std::unique_ptr<GlTexture> FromSurface(const GlApi& gl, SDL_Surface& surface);

    void Bind(int unit = 0) const;
    [[nodiscard]] int Width() const { return w_; }
    [[nodiscard]] int Height() const { return h_; }

private:
    const GlApi& gl_;
    GLuint texture_ = 0;
    int w_ = 0;
    int h_ = 0;
};
