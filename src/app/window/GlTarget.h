#pragma once

#include "app/window/GlApi.h"

// A framebuffer of its own to draw into: 8-bit colour and a depth buffer, multisampled when
// asked. What is drawn reaches another framebuffer by Copy (resolving the samples, or scaling
// by whole pixels), or main memory by ReadPixels.
class GlTarget {
public:
    // `samples` 0 or 1: one sample a pixel. Throws std::runtime_error when GL refuses it.
    GlTarget(const GlApi& gl, int w, int h, int samples = 0);
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    [[nodiscard]] GLuint Framebuffer() const { return framebuffer_; }
    [[nodiscard]] int Width() const { return w_; }
    [[nodiscard]] int Height() const { return h_; }
    [[nodiscard]] int Samples() const { return samples_; }

    // Copies the whole picture into the rectangle (GL's lower-left origin) of `framebuffer`,
    // at the nearest pixel: a half-size picture doubles every pixel into a 2 x 2 block.
    void Copy(GLuint framebuffer, int x, int y, int w, int h) const;

private:
    const GlApi& gl_;
    int w_ = 0;
    int h_ = 0;
    int samples_ = 0;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
};
