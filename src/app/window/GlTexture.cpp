/*
 * Uploads pixels into a texture with a single level and binds it for drawing. SDL surfaces go
 * through FromSurface, which converts and packs them before using the same constructor.
 */
#include "app/window/GlTexture.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

GlTexture::GlTexture(const GlApi& gl, int w, int h, const std::uint8_t* rgba, bool nearest) : gl_(gl), w_(w), h_(h) {
    gl.GenTextures(1, &texture_);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

GlTexture::~GlTexture() { gl_.DeleteTextures(1, &texture_); }

std::unique_ptr<GlTexture> GlTexture::FromSurface(const GlApi& gl, SDL_Surface& surface) {
    // RGBA bytes in memory order, whatever the machine's byte order.
    SDL_Surface* bytes = SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (bytes == nullptr) return nullptr;
    // SDL may pad its rows, while the upload expects them back to back. At width 3 and pitch 16,
    // 12 bytes of a row are copied and 4 skipped.
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(bytes->w) * static_cast<std::size_t>(bytes->h) * 4);
    SDL_LockSurface(bytes);
    for (int y = 0; y < bytes->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(bytes->pixels) + static_cast<std::ptrdiff_t>(y) * bytes->pitch;
        std::copy(row, row + static_cast<std::ptrdiff_t>(bytes->w) * 4, packed.begin() + static_cast<std::ptrdiff_t>(y) * bytes->w * 4);
    }
    SDL_UnlockSurface(bytes);
    // GL has read the pixels by the time the constructor returns, so both buffers may go.
    auto texture = std::make_unique<GlTexture>(gl, bytes->w, bytes->h, packed.data());
    SDL_FreeSurface(bytes);
    return texture;
}

void GlTexture::Bind(int unit) const {
    // The unit stays active afterwards, so a later texture bind or upload acts on it too.
    gl_.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
}
