// One linked GLSL program with cached uniform locations. Needs a current GL 3.3 context; failures
// are logged with the compiler's message and leave the program unusable (ok() false), never throw.
#pragma once

#include <string>
#include <unordered_map>

namespace platform {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; `name` only labels log lines.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    bool ok() const { return program_ != 0; }
    void Use() const;
    // -1 when the program has no such (active) uniform.
    int Uniform(const char* name);
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace platform
