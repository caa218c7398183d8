#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/window/GlApi.h"

// One shader program (a material's look): a vertex and a fragment stage compiled for the
// context's GLSL dialect, its inputs bound to locations 0, 1, ... in the order given.
class GlProgram {
public:
    // `header` opens both stages (the version line and the precision of the dialect). Throws
    // std::runtime_error with the compiler's or linker's log.
    GlProgram(const GlApi& gl, std::string_view name, std::string_view header, std::string_view vertex,
              std::string_view fragment, std::span<const char* const> attributes);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Makes it the program of the next draws.
    void Use() const;
    // The location of a uniform, -1 when the program has none of that name (a call with -1 is
    // ignored by GL, so an unused uniform costs nothing).
    [[nodiscard]] GLint Uniform(const char* name) const;
    [[nodiscard]] GLuint Id() const { return program_; }

private:
    const GlApi& gl_;
    GLuint program_ = 0;
};
