#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/window/CanvasLayout.h"
#include "app/window/GlApi.h"
#include "app/window/GlMesh.h"
#include "app/window/GlTexture.h"
#include "platform/engine/Math.h"

class GlDevice;

// The flat layer over GL that the UI and the window's overlays draw on: pictures and flat
// shapes in output pixels (origin top-left), blended over what is there, drawn in the order
// they were added when the frame's Flush runs. Consecutive pieces with the same picture and
// clip go in one draw. Its buffers only grow, so a steady frame allocates nothing.
class Canvas2D {
public:
    explicit Canvas2D(const GlDevice& device);
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    // Starts a frame on `framebuffer`, of w x h pixels.
    void Begin(GLuint framebuffer, int w, int h);
    // What follows is drawn only inside `box` (output pixels); nullopt: everywhere.
    void Clip(const std::optional<Box>& box);
    // The `source` rectangle of the picture (in its pixels) stretched over `target`, tinted.
    void Image(const GlTexture& texture, const Box& source, const Box& target, platform::Color tint);
    void Fill(const Box& box, platform::Color colour);
    // A flat shape through four corners in order (any convex quadrilateral).
    void Quad(const std::array<platform::Vec2, 4>& corners, platform::Color colour);
    // The same with a colour per corner, blended across (gradients, soft edges).
    void Quad(const std::array<platform::Vec2, 4>& corners, const std::array<platform::Color, 4>& colours);
    // A ring from `inner` to `outer` radius about `centre` (inner 0: a disc), in `segments`
    // pieces, the inner edge's colour blending to the outer's.
    void Ring(platform::Vec2 centre, float inner, float outer, platform::Color innerColour, platform::Color outerColour,
              int segments = 40);
    // Draws what was added since Begin.
    void Flush();

    [[nodiscard]] int Width() const { return w_; }
    [[nodiscard]] int Height() const { return h_; }

private:
    struct Batch {
        const GlTexture* texture = nullptr;
        std::optional<Box> clip;
        int first = 0;
        int count = 0;
    };
    void Vertex(platform::Vec2 at, float u, float v, platform::Color c);
    void StartPiece(const GlTexture& texture);

    const GlDevice& device_;
    GlMesh mesh_;
    GlTexture white_;  // the picture of flat shapes
    GLuint framebuffer_ = 0;
    int w_ = 0;
    int h_ = 0;
    std::optional<Box> clip_;
    std::vector<float> vertices_;
    std::vector<Batch> batches_;
};
