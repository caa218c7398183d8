/*
 * Declares the table of function pointers that GL calls go through, built from one list that is
 * expanded twice. The list macro takes another macro and applies it to each pair of pointer type
 * and bare name: here that makes the members, in GlApi.cpp the lookups. One new pair therefore
 * gives both a member and its lookup, and the two cannot drift apart. The pointers start null, so
 * Load has to run with a context current, and report nothing missing, before the table can be
 * relied on.
 */
#pragma once

#include <SDL_opengl.h>

#include <string>

// The GL entry points the window draws with, fetched once from the current context through
// SDL_GL_GetProcAddress. Nothing links against a GL library, and one table serves a desktop
// OpenGL 3.3 core context and an OpenGL ES 3.0 one alike: every call here exists in both.
#define FPSGAME_GL_FUNCTIONS(X)                                              \
    X(decltype(&::glGetError), GetError)                                     \
    X(decltype(&::glGetString), GetString)                                   \
    X(decltype(&::glGetIntegerv), GetIntegerv)                               \
    X(decltype(&::glEnable), Enable)                                         \
    X(decltype(&::glDisable), Disable)                                       \
    X(decltype(&::glBlendFunc), BlendFunc)                                   \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                         \
    X(decltype(&::glDepthFunc), DepthFunc)                                   \
    X(decltype(&::glDepthMask), DepthMask)                                   \
    X(decltype(&::glColorMask), ColorMask)                                   \
    X(decltype(&::glCullFace), CullFace)                                     \
    X(decltype(&::glViewport), Viewport)                                     \
    X(decltype(&::glScissor), Scissor)                                       \
    X(decltype(&::glClear), Clear)                                           \
    X(decltype(&::glClearColor), ClearColor)                                 \
    X(decltype(&::glFinish), Finish)                                         \
    X(decltype(&::glPixelStorei), PixelStorei)                               \
    X(decltype(&::glReadPixels), ReadPixels)                                 \
    X(decltype(&::glGenTextures), GenTextures)                               \
    X(decltype(&::glDeleteTextures), DeleteTextures)                         \
    X(decltype(&::glBindTexture), BindTexture)                               \
    X(decltype(&::glTexImage2D), TexImage2D)                                 \
    X(decltype(&::glTexSubImage2D), TexSubImage2D)                           \
    X(decltype(&::glTexParameteri), TexParameteri)                           \
    X(decltype(&::glDrawArrays), DrawArrays)                                 \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                 \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                       \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                       \
    X(PFNGLBUFFERDATAPROC, BufferData)                                       \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                 \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                       \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                             \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                     \
    X(PFNGLCREATESHADERPROC, CreateShader)                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                 \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                   \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                     \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                         \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                       \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                         \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                         \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                         \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                         \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                         \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                           \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                             \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                             \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)             \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)               \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                           \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                     \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                           \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

// Holds pointers only and owns nothing; making and freeing the context is the job of GlDevice,
// which keeps a table beside its context and fills it as soon as that context is current. On some
// platforms the addresses hold only for the context they were fetched under, so a table should
// stay with its own context. FirstPersonView keeps a reference to a table rather than a copy, so
// the table has to outlive the view. Members drop the gl prefix, and a call reads
// gl.Enable(GL_BLEND).
struct GlApi {
// Turns a pair into one member: X(decltype(&::glEnable), Enable) becomes decltype(&::glEnable)
// Enable = nullptr. The operand of decltype is never evaluated, so naming the function there takes
// its exact type, calling convention included, without asking the linker for it. Functions from
// later GL versions use the PFNGL pointer types of the GL headers instead.
#define FPSGAME_GL_MEMBER(type, name) type name = nullptr;
    // The list puts nothing between its entries, so the macro passed in has to end its own
    // statements, as this one does with its semicolon. The helper is undefined right after use to
    // keep it out of including files, while the list stays defined for GlApi.cpp. Every entry is
    // mandatory: GlDevice's constructor throws when Load names even one as missing, so a function
    // found in only one of the two GL dialects would shut out contexts of the other.
    FPSGAME_GL_FUNCTIONS(FPSGAME_GL_MEMBER)
#undef FPSGAME_GL_MEMBER

    // Fills every entry from the context current on this thread; returns the names of the
    // entries it could not find, empty when all were.
    [[nodiscard]] std::string Load();
};
