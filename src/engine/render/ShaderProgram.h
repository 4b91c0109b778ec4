#pragma once
// A GL program built from one source holding both stages: a short header picks the GLSL
// dialect (300 es or 330 core) and defines VERTEX or FRAGMENT for the stage compiled.
#include <string>

namespace rollway::render {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Needs a current GL context. On failure *error holds the compiler's log.
    bool Build(const char* name, const char* source, bool es, std::string* error);
    unsigned Id() const { return program_; }
    // -1 when the program has no such (active) uniform.
    int Location(const char* uniform) const;
    void Use() const;

    // The text put before a stage's source.
    static std::string Header(bool es, bool vertexStage);

private:
    unsigned program_ = 0;
};

}  // namespace rollway::render
