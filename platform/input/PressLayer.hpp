// The layer that sees a press before the world does (the UI registers itself with Input): what lies
// under a screen point. Input knows no control types, only whether a press there is taken and which
// control, if any, a release over it would click.
#pragma once

#include <glm/vec2.hpp>

namespace platform {

class Component;

class PressLayer {
public:
    struct Hit {
        bool taken = false;            // a control or blocking rectangle lies under the point
        Component* control = nullptr;  // the control under it, clickable or not
    };

    virtual ~PressLayer() = default;
    // `screenPoint` in window pixels with a top-left origin.
    virtual Hit HitTestPress(glm::vec2 screenPoint) const = 0;
    // Whether `control` (from a Hit) may be clicked now, and the click itself.
    virtual bool CanClick(const Component& control) const = 0;
    virtual void Click(Component& control) = 0;
};

}  // namespace platform
