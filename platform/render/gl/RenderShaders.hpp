// GLSL sources of the GL backend's world pass: the lit model shader and the sky gradient, without a
// version line (ShaderProgram::Build gives them the context's).
#pragma once

namespace platform::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace platform::shaders
