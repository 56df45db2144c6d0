// Placeholder until the input module lands: taps and keys routed each frame.
#pragma once

namespace platform {

class Engine;

class Input {
public:
    void Dispatch(Engine&) {}
};

}  // namespace platform
