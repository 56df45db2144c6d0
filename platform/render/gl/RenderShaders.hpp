// GLSL sources of the GL backend's world pass, without a version line (ShaderProgram::Build gives them
// the context's): the lit model programs (matte: lit per vertex; shiny: its highlight per pixel), each
// a shared part followed by its own, and the sky gradient (with or without the sun's core).
#pragma once

namespace platform::shaders {

extern const char* const kLitVertexCommon;
extern const char* const kFogFragmentCommon;
extern const char* const kMatteVertex;
extern const char* const kMatteFragment;
extern const char* const kShinyVertex;
extern const char* const kShinyFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragmentCommon;
extern const char* const kSkyFragment;
extern const char* const kSkySunFragment;

}  // namespace platform::shaders
