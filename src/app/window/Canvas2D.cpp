/*
 * Gathers textured quads in one vertex list during a frame and draws them together in Flush. Image
 * and Quad call StartPiece, which extends the last batch or opens a new one, then append six
 * vertices; Fill goes through Image and Ring through Quad. Begin must come before the frame's
 * first piece, as it sets the target and drops leftovers. Batches keep the address of their
 * texture, so a texture must stay alive and in place until Flush.
 */
#include "app/window/Canvas2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/window/GlDevice.h"
#include "app/window/GlDrawState.h"

namespace {
constexpr std::uint8_t kWhitePixel[4] = {255, 255, 255, 255};
constexpr int kVerticesPerQuad = 6;
}  // namespace

// The sizes 2, 2 and 4 are the eight floats Vertex appends (position, texture coordinates,
// colour); StartPiece divides by the same eight.
Canvas2D::Canvas2D(const GlDevice& device)
    : device_(device), mesh_(device.Gl(), {2, 2, 4}), white_(device.Gl(), 1, 1, kWhitePixel, true) {}

void Canvas2D::Begin(GLuint framebuffer, int w, int h) {
    framebuffer_ = framebuffer;
    w_ = w;
    h_ = h;
    clip_.reset();
    vertices_.clear();
    batches_.clear();
}

// Affects only pieces added later, since each batch keeps its own copy of the clip.
void Canvas2D::Clip(const std::optional<Box>& box) { clip_ = box; }

// Call this before appending the vertices, because `first` is read from the current list: 96
// floats make the next piece start at vertex 12. Each call must be followed by exactly six
// vertices.
void Canvas2D::StartPiece(const GlTexture& texture) {
    const int first = static_cast<int>(vertices_.size() / 8);
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        // Only the last batch may grow; joining an earlier one would change what lies on top.
        // Pictures A, B, A therefore take three draws.
        if (last.texture == &texture && last.clip == clip_) {
            last.count += kVerticesPerQuad;
            return;
        }
    }
    batches_.push_back({&texture, clip_, first, kVerticesPerQuad});
}

void Canvas2D::Vertex(platform::Vec2 at, float u, float v, platform::Color c) {
    vertices_.insert(vertices_.end(), {at.x, at.y, u, v, c.r, c.g, c.b, c.a});
}

void Canvas2D::Image(const GlTexture& texture, const Box& source, const Box& target, platform::Color tint) {
    // Nothing visible to draw; leaving before StartPiece also keeps such a piece from splitting a
    // batch.
    if (target.w <= 0.0f || target.h <= 0.0f || tint.a <= 0.0f) return;
    StartPiece(texture);
    // The floor of 1 avoids dividing by zero for an empty texture.
    const float tw = static_cast<float>(std::max(texture.Width(), 1));
    const float th = static_cast<float>(std::max(texture.Height(), 1));
    const float u0 = source.x / tw;
    const float v0 = source.y / th;
    const float u1 = (source.x + source.w) / tw;
    const float v1 = (source.y + source.h) / th;
    const platform::Vec2 a{target.x, target.y};
    const platform::Vec2 b{target.x + target.w, target.y};
    const platform::Vec2 c{target.x + target.w, target.y + target.h};
    const platform::Vec2 d{target.x, target.y + target.h};
    // Two triangles, a-b-c and a-c-d, sharing the diagonal from a to c.
    Vertex(a, u0, v0, tint);
    Vertex(b, u1, v0, tint);
    Vertex(c, u1, v1, tint);
    Vertex(a, u0, v0, tint);
    Vertex(c, u1, v1, tint);
    Vertex(d, u0, v1, tint);
}

void Canvas2D::Fill(const Box& box, platform::Color colour) {
    Image(white_, {0.0f, 0.0f, 1.0f, 1.0f}, box, colour);
}

void Canvas2D::Quad(const std::array<platform::Vec2, 4>& corners, platform::Color colour) {
    Quad(corners, {colour, colour, colour, colour});
}

void Canvas2D::Quad(const std::array<platform::Vec2, 4>& p, const std::array<platform::Color, 4>& c) {
    StartPiece(white_);
    // The white picture's middle: every corner samples the same white.
    constexpr float mid = 0.5f;
    Vertex(p[0], mid, mid, c[0]);
    Vertex(p[1], mid, mid, c[1]);
    Vertex(p[2], mid, mid, c[2]);
    Vertex(p[0], mid, mid, c[0]);
    Vertex(p[2], mid, mid, c[2]);
    Vertex(p[3], mid, mid, c[3]);
}

void Canvas2D::Ring(platform::Vec2 centre, float inner, float outer, platform::Color innerColour,
                    platform::Color outerColour, int segments) {
    // Fewer than three segments would enclose no area. Each piece ends at the angle where the next
    // begins, so neighbours meet along an edge; with `inner` 0 the pieces shrink to triangles.
    const int n = std::max(segments, 3);
    for (int i = 0; i < n; ++i) {
        const double a0 = 2.0 * std::numbers::pi * i / n;
        const double a1 = 2.0 * std::numbers::pi * (i + 1) / n;
        auto at = [&](double a, float r) {
            return platform::Vec2{centre.x + r * static_cast<float>(std::cos(a)), centre.y + r * static_cast<float>(std::sin(a))};
        };
        Quad({at(a0, inner), at(a0, outer), at(a1, outer), at(a1, inner)}, {innerColour, outerColour, outerColour, innerColour});
    }
}

// Empties the lists but keeps the target, size and clip, so pieces added afterwards can be flushed
// to the same framebuffer without another Begin.
void Canvas2D::Flush() {
    if (batches_.empty()) return;
    const GlApi& gl = device_.Gl();
    const GlPrograms::Ui& ui = device_.Programs().ui;
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.Viewport(0, 0, w_, h_);
    GlDrawState{false, false, false, GlDrawState::Blend::Alpha}.Apply(gl);
    ui.program->Use();
    gl.Uniform2f(ui.screen, static_cast<float>(w_), static_cast<float>(h_));
    gl.Uniform1i(ui.image, 0);
    mesh_.Upload(vertices_);
    for (const Batch& batch : batches_) {
        if (batch.clip) {
            // GL counts rows from the bottom.
            const int x0 = static_cast<int>(std::floor(batch.clip->x));
            const int y0 = static_cast<int>(std::floor(batch.clip->y));
            const int x1 = static_cast<int>(std::ceil(batch.clip->x + batch.clip->w));
            const int y1 = static_cast<int>(std::ceil(batch.clip->y + batch.clip->h));
            gl.Enable(GL_SCISSOR_TEST);
            // The box was rounded outwards so partly covered pixels are kept. In a 720-pixel-high
            // output, a clip from y 100 to 150 starts at row 570 from the bottom. Negative sizes
            // are a GL error, hence the floor of 0.
            gl.Scissor(x0, h_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            gl.Disable(GL_SCISSOR_TEST);
        }
        batch.texture->Bind(0);
        mesh_.Draw(GL_TRIANGLES, batch.first, batch.count);
    }
    // A scissor left on would also cut later drawing and clears by other code.
    gl.Disable(GL_SCISSOR_TEST);
    vertices_.clear();
    batches_.clear();
}
