// Placeholder until the render module lands: draws a world's cameras and mesh renderers.
#pragma once

#include <string>

namespace platform {

class World;

class Renderer {
public:
    void DrawWorld(World&) {}
    bool SaveScreenshot(const std::string&) { return false; }
};

}  // namespace platform
