/*
 * Turns lists of GLSL source parts into a linked program and looks up its uniforms. Build compiles
 * both stages, each with a prelude chosen from the current context's version string, then links
 * them, and stores the program only when every step succeeded. Use and Uniform work on that stored
 * name, so Build has to come first, with the same context current.
 */
#include "platform/render/gl/ShaderProgram.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/render/gl/GlApi.hpp"

namespace platform {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating NUL in the length, so the whole message fits; the minimum of 1
    // keeps the buffer from being empty when there is no log.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

GLuint CompileStage(const char* name, GLenum stage, std::initializer_list<const char*> source) {
    const GLuint shader = glCreateShader(stage);
    // The prelude goes first because GLSL allows nothing but comments and white space before
    // #version.
    std::vector<const char*> parts{ShaderPrelude(CurrentGlslDialect())};
    parts.insert(parts.end(), source.begin(), source.end());
    // With no length array, GL reads each part up to its NUL and joins them in order.
    glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        spdlog::error("render: {} {} shader does not compile: {}", name,
                      stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
        // The log has to be read before this, as it goes with the shader object.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlslDialect DialectOfVersion(const char* glVersion) {
    // Compares the first nine characters: "OpenGL ES 3.0" gives Es300, while a string starting
    // "3.3.0", or a null one, gives Core330.
    return glVersion && std::strncmp(glVersion, "OpenGL ES", 9) == 0 ? GlslDialect::Es300
                                                                     : GlslDialect::Core330;
}

GlslDialect CurrentGlslDialect() {
    return DialectOfVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

const char* ShaderPrelude(GlslDialect dialect) {
    switch (dialect) {
        case GlslDialect::Es300:
            return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
        case GlslDialect::Core330:
            break;
    }
    return "#version 330 core\n";
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, std::initializer_list<const char*> vertexSource,
                          std::initializer_list<const char*> fragmentSource) {
    const GLuint vs = CompileStage(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = CompileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages have been compiled by now, so one run logs the errors of both; whichever
    // succeeded is deleted here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion, so these go away together with the program,
    // whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        spdlog::error("render: {} shader does not link: {}", name, InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    // Locations are fixed once a program is linked, so each name is asked for once; a -1 is
    // remembered as well.
    if (it == uniforms_.end()) it = uniforms_.emplace(name, glGetUniformLocation(program_, name)).first;
    return it->second;
}

}  // namespace platform
