#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "app/window/GlApi.h"

// Vertices in one buffer, read by a program through a fixed layout: float attributes at
// locations 0, 1, ... of the given sizes, interleaved. A mesh drawn anew every frame keeps its
// buffer and only grows it, so a steady frame allocates nothing on the GL side either.
class GlMesh {
public:
    GlMesh(const GlApi& gl, std::initializer_list<int> floatsPerAttribute);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // Floats per vertex.
    [[nodiscard]] int Stride() const { return stride_; }
    // Replaces the vertices (a whole number of them).
    void Upload(std::span<const float> vertices);
    [[nodiscard]] int VertexCount() const { return count_; }
    // Triangles (or `mode`) from vertex `first`, `count` of them; all of them by default.
    void Draw(GLenum mode = GL_TRIANGLES) const { Draw(mode, 0, count_); }
    void Draw(GLenum mode, int first, int count) const;

private:
    const GlApi& gl_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    int stride_ = 0;
    int count_ = 0;
    std::size_t capacityBytes_ = 0;
};
