/*
 * Keeps interleaved float vertices in one GL buffer and their layout in a vertex array; Upload
 * refills the buffer and Draw draws a range of it.
 */
#include "app/window/GlMesh.h"

#include <cstdint>

GlMesh::GlMesh(const GlApi& gl, std::initializer_list<int> floatsPerAttribute) : gl_(gl) {
    // The full stride is needed before the first attribute is described: sizes 3, 3, 4 make 10
    // floats, or 40 bytes, with offsets 0, 12 and 24.
    for (const int n : floatsPerAttribute) stride_ += n;
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    GLuint location = 0;
    std::uintptr_t offset = 0;
    for (const int n : floatsPerAttribute) {
        gl.EnableVertexAttribArray(location);
        gl.VertexAttribPointer(location, n, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride_ * sizeof(float)),
                               reinterpret_cast<const void*>(offset));
        offset += static_cast<std::uintptr_t>(n) * sizeof(float);
        ++location;
    }
    gl.BindVertexArray(0);
}

GlMesh::~GlMesh() {
    gl_.DeleteBuffers(1, &vbo_);
    gl_.DeleteVertexArrays(1, &vao_);
}

void GlMesh::Upload(std::span<const float> vertices) {
    count_ = static_cast<int>(vertices.size() / static_cast<std::size_t>(stride_));
    const std::size_t bytes = vertices.size() * sizeof(float);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Storage only grows. A smaller upload overwrites the front and leaves old data behind it,
    // beyond count_.
    if (bytes > capacityBytes_) {
        capacityBytes_ = bytes;
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices.data(), GL_DYNAMIC_DRAW);
    } else if (bytes > 0) {
        gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    }
}

void GlMesh::Draw(GLenum mode, int first, int count) const {
    // The range is not checked against count_, so callers have to keep it within the uploaded
    // vertices.
    if (count <= 0) return;
    gl_.BindVertexArray(vao_);
    gl_.DrawArrays(mode, first, count);
    gl_.BindVertexArray(0);
}
