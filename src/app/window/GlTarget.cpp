/*
 * Makes an offscreen framebuffer from two renderbuffers, colour and depth with stencil, and blits
 * its colour elsewhere. Renderbuffers cannot be sampled as textures, so a blit or a pixel read is
 * the way out. The object owns all three GL names and needs its context alive when destroyed.
 */
#include "app/window/GlTarget.h"

#include <stdexcept>
#include <string>

GlTarget::GlTarget(const GlApi& gl, int w, int h, int samples)
    : gl_(gl), w_(w), h_(h), samples_(samples > 1 ? samples : 0) {
    gl.GenFramebuffers(1, &framebuffer_);
    gl.GenRenderbuffers(1, &colour_);
    gl.GenRenderbuffers(1, &depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    // Zero samples gives ordinary single-sample storage, so one call serves both cases. Both
    // attachments must use the same count or the framebuffer is incomplete.
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, w, h);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbound before the status is judged, so success and failure both leave the default
    // framebuffer bound.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        gl.DeleteFramebuffers(1, &framebuffer_);
        gl.DeleteRenderbuffers(1, &colour_);
        gl.DeleteRenderbuffers(1, &depth_);
        throw std::runtime_error("cannot draw into a " + std::to_string(w) + " x " + std::to_string(h) + " picture with " +
                                 std::to_string(samples_) + " samples (framebuffer status " + std::to_string(status) + ")");
    }
}

GlTarget::~GlTarget() {
    gl_.DeleteFramebuffers(1, &framebuffer_);
    gl_.DeleteRenderbuffers(1, &colour_);
    gl_.DeleteRenderbuffers(1, &depth_);
}

// Only colour is copied, never depth. With samples, w and h are not used and the picture keeps its
// own size.
void GlTarget::Copy(GLuint framebuffer, int x, int y, int w, int h) const {
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Samples resolve only between pictures of one size: a multisampled one is copied 1:1.
    if (samples_ > 0) {
        gl_.BlitFramebuffer(0, 0, w_, h_, x, y, x + w_, y + h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        gl_.BlitFramebuffer(0, 0, w_, h_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Binds the destination for reading and drawing again, so later draws land there.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}
