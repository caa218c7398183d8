#pragma once

#include <optional>

#include "app/window/GlApi.h"
#include "platform/engine/Math.h"

// The start of one pass of drawing: the framebuffer drawn into, the rectangle of it drawn in
// (GL's lower-left origin), and what that rectangle is cleared to first. The draws of the pass
// each set their own state (GlDrawState).
struct GlPass {
    GLuint framebuffer = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::optional<platform::Color> clearColour;  // none: what is there stays
    bool clearDepth = false;

    void Begin(const GlApi& gl) const;
};
