// GLSL sources of the GL backend's world pass: the lit model shader and the sky gradient.
#pragma once

namespace platform::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace platform::shaders
