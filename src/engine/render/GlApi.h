/*
 * Declares the GL functions as pointers, all generated from one list. Setting GL_GLES_PROTOTYPES
 * to 0 before gl3.h leaves the types and constants available but stops that header from declaring
 * the functions themselves, so in this namespace a name such as glClear denotes the pointer.
 * GlApi.cpp expands the same list to define the pointers and to load them. They are null until
 * LoadGlFunctions has run with a context current, so no GL call may come earlier. There is one set
 * for the whole program, not one per context, and every load overwrites it.
 */
#pragma once
// The GL ES 3.0 entry points the renderer uses, loaded at run time through SDL so that
// nothing links a GL library. The same subset runs on desktop GL 3.3 core contexts.
// Engine-internal: only render/*.cpp include this.
#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

#include <string>

namespace rollway::render {

// Each entry pairs a pointer type from gl3.h with the exact GL name, because the loader turns that
// name into the string it looks up. The type has to be the right one for the name: the loader
// casts whatever address it gets, so the compiler would not notice a mismatch. Adding an entry is
// enough to declare, define and load a function, but it also makes the function mandatory: if it
// cannot be found, LoadGlFunctions returns false and GlContext::Create gives up that candidate.
// Every line but the last needs its trailing backslash, or the macro ends early.
#define ROLLWAY_GL_FUNCTIONS(X)                                      \
    X(PFNGLGETSTRINGPROC, glGetString)                               \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                           \
    X(PFNGLGETERRORPROC, glGetError)                                 \
    X(PFNGLVIEWPORTPROC, glViewport)                                 \
    X(PFNGLCLEARCOLORPROC, glClearColor)                             \
    X(PFNGLCLEARPROC, glClear)                                       \
    X(PFNGLENABLEPROC, glEnable)                                     \
    X(PFNGLDISABLEPROC, glDisable)                                   \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                               \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                               \
    X(PFNGLCOLORMASKPROC, glColorMask)                               \
    X(PFNGLCULLFACEPROC, glCullFace)                                 \
    X(PFNGLFRONTFACEPROC, glFrontFace)                               \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)               \
    X(PFNGLBLENDEQUATIONPROC, glBlendEquation)                       \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                       \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                           \
    X(PFNGLREADPIXELSPROC, glReadPixels)                             \
    X(PFNGLFINISHPROC, glFinish)                                     \
    X(PFNGLFLUSHPROC, glFlush)                                       \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                             \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                       \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                             \
    X(PFNGLBUFFERDATAPROC, glBufferData)                             \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                       \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                   \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)             \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)   \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray) \
    X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)           \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)           \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                         \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)       \
    X(PFNGLCREATESHADERPROC, glCreateShader)                         \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                         \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                       \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                           \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                 \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                         \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                       \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                         \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                           \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                         \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)               \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                       \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                             \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)             \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                               \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                               \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                               \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                               \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                               \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                 \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                           \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                     \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                           \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                       \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                             \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                       \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                     \
    X(PFNGLFENCESYNCPROC, glFenceSync)                               \
    X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                     \
    X(PFNGLDELETESYNCPROC, glDeleteSync)

// Turns X(PFNGLCLEARPROC, glClear) into `extern PFNGLCLEARPROC glClear;`. Only extern declarations
// belong in a header that several source files include; the single definition, set to nullptr,
// comes from ROLLWAY_GL_DEFINE in GlApi.cpp. The helper is undefined straight after use, so its
// name does not leak into the including files, while ROLLWAY_GL_FUNCTIONS stays defined because
// GlApi.cpp needs it again.
#define ROLLWAY_GL_DECLARE(type, name) extern type name;
ROLLWAY_GL_FUNCTIONS(ROLLWAY_GL_DECLARE)
#undef ROLLWAY_GL_DECLARE

// Loads every entry point for the current context. Returns false and names the first
// missing function in *missing when the driver lacks one.
bool LoadGlFunctions(std::string* missing);

}  // namespace rollway::render
