// Something whose opacity can be driven from outside (a mesh renderer, a sprite): the fragment kit fades
// pieces through it without knowing how they are drawn. Components implement it alongside Component.
#pragma once

namespace platform {

class Fadeable {
public:
    virtual ~Fadeable() = default;
    // 1 = as authored, 0 = invisible.
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace platform
