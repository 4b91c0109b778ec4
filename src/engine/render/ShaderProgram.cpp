/*
 * Compiles one GLSL source once per stage and links the two results into a program. Build runs
 * CompileStage for the vertex and then the fragment stage, each with its own Header in front, and
 * replaces program_ only after the link has succeeded, so a failed rebuild leaves the previous
 * program in place.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/GlApi.h"

namespace rollway::render {
namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length and reports 0 when there is no log, so the
    // buffer holds at least one byte and the returned string keeps that null.
    std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log;
}

GLuint CompileStage(GLenum stage, const std::string& header, const char* source, std::string* error) {
    GLuint shader = glCreateShader(stage);
    // GLSL wants #version ahead of any other code, so the header is the first of the two strings
    // GL joins.
    const char* parts[2] = {header.c_str(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::string ShaderProgram::Header(bool es, bool vertexStage) {
    std::string h = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    h += vertexStage ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n";
    return h;
}

ShaderProgram::~ShaderProgram() {
    if (program_ != 0 && glDeleteProgram) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const char* source, bool es, std::string* error) {
    std::string stageError;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, Header(es, true), source, &stageError);
    // Skipped when the vertex stage failed, so stageError describes the first failure.
    GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, Header(es, false), source, &stageError) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (error) *error = std::string(name) + " shader, " + stageError;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Both shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error) *error = std::string(name) + " shader, link: " + log;
        glDeleteProgram(program);
        return false;
    }
    // Uniform locations read from the old program do not carry over; look them up again after a
    // rebuild.
    if (program_ != 0) glDeleteProgram(program_);
    program_ = program;
    return true;
}

int ShaderProgram::Location(const char* uniform) const { return glGetUniformLocation(program_, uniform); }

void ShaderProgram::Use() const { glUseProgram(program_); }

}  // namespace rollway::render
