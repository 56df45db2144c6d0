// One linked GLSL program with cached uniform locations, and the one place shader sources get their
// version line: the sources are written without one, in the common ground of GLSL 3.30 core and GLSL
// ES 3.00, and Build puts the current context's first. Needs a current GL 3.3 core or OpenGL ES 3.0
// (WebGL2) context; failures are logged with the compiler's message and leave the program unusable
// (ok() false), never throw.
#pragma once

#include <initializer_list>
#include <string>
#include <unordered_map>

namespace platform {

enum class GlslDialect { Core330, Es300 };

// The dialect of the current context: ES when its version string says so ("OpenGL ES 3.0 ...").
GlslDialect DialectOfVersion(const char* glVersion);
GlslDialect CurrentGlslDialect();
// The lines before a shader's source: the version, and for ES the default precisions (a fragment shader
// has none for floats there).
const char* ShaderPrelude(GlslDialect dialect);

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links sources without a version line, for the current context; each stage's parts
    // are joined in order (shared functions first). `name` only labels log lines.
    bool Build(const char* name, std::initializer_list<const char*> vertexSource,
               std::initializer_list<const char*> fragmentSource);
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
