/*
 * Points GL at the pass's framebuffer and rectangle, then clears what was asked, opening the
 * colour and depth write masks first because GL's clear obeys them.
 */
#include "app/window/GlPass.h"

void GlPass::Begin(const GlApi& gl) const {
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.Viewport(x, y, w, h);
    // With nothing to clear, the scissor and the write masks stay untouched.
    if (!clearColour && !clearDepth) return;
    // Only the pass's rectangle is cleared: the scissor bounds the clear.
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(x, y, w, h);
    GLbitfield mask = 0;
    if (clearColour) {
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(clearColour->r, clearColour->g, clearColour->b, clearColour->a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth) {
        gl.DepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    gl.Clear(mask);
    gl.Disable(GL_SCISSOR_TEST);
}
