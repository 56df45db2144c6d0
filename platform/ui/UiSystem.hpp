// Placeholder until the UI module lands: canvases laid out each frame and drawn over the world.
#pragma once

namespace platform {

class Engine;
class Renderer;

class UiSystem {
public:
    explicit UiSystem(Engine&) {}
    void Update(Engine&) {}
    void Draw(Renderer&) {}
};

}  // namespace platform
