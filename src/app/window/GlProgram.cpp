/*
 * Turns GLSL text into a linked program and keeps just that program's name. The constructor
 * compiles both stages, fixes the attribute locations, links, and lets the stage objects go. A
 * constructor that throws never gets its destructor run, so the failure paths delete their GL
 * objects by hand before throwing.
 */
#include "app/window/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace {
// GL gets the header and body as two strings with explicit lengths, so neither view needs a
// terminating zero. The caller owns the shader returned.
GLuint Compile(const GlApi& gl, std::string_view name, GLenum stage, std::string_view header, std::string_view body) {
    const GLuint shader = gl.CreateShader(stage);
    const GLchar* parts[2] = {header.data(), body.data()};
    const GLint lengths[2] = {static_cast<GLint>(header.size()), static_cast<GLint>(body.size())};
    gl.ShaderSource(shader, 2, parts, lengths);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed character, so the log reads as an empty string when GL reports length 0.
    std::vector<GLchar> log(static_cast<std::size_t>(std::max(length, 1)));
    gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    gl.DeleteShader(shader);
    throw std::runtime_error("the " + std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + std::string(log.data()));
}
}  // namespace

GlProgram::GlProgram(const GlApi& gl, std::string_view name, std::string_view header, std::string_view vertex,
                     std::string_view fragment, std::span<const char* const> attributes)
    : gl_(gl) {
    const GLuint vs = Compile(gl, name, GL_VERTEX_SHADER, header, vertex);
    GLuint fs = 0;
    try {
        fs = Compile(gl, name, GL_FRAGMENT_SHADER, header, fragment);
    } catch (...) {
        // The vertex shader already exists here and nothing else would free it.
        gl.DeleteShader(vs);
        throw;
    }
    program_ = gl.CreateProgram();
    gl.AttachShader(program_, vs);
    gl.AttachShader(program_, fs);
    // Locations bound here take effect at the next link, so this has to come before LinkProgram.
    for (std::size_t i = 0; i < attributes.size(); ++i) gl.BindAttribLocation(program_, static_cast<GLuint>(i), attributes[i]);
    gl.LinkProgram(program_);
    // A deleted shader that is still attached lives on until its program goes, so this is right
    // even before the link status is read.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return;
    GLint length = 0;
    gl.GetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<GLchar> log(static_cast<std::size_t>(std::max(length, 1)));
    gl.GetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    gl.DeleteProgram(program_);
    throw std::runtime_error("the " + std::string(name) + " shaders do not link: " + std::string(log.data()));
}

GlProgram::~GlProgram() { gl_.DeleteProgram(program_); }

void GlProgram::Use() const { gl_.UseProgram(program_); }

GLint GlProgram::Uniform(const char* name) const { return gl_.GetUniformLocation(program_, name); }
