// A billboard: mirrored in x once (so a face modelled toward -z reads the right way round), then turned
// every frame so its forward axis points at the main camera. Without a camera it stays as it is.
#pragma once

#include "platform/core/Component.hpp"

namespace game {

class LookAtCamera : public platform::Component {
public:
    void Update() override;

protected:
    void Start() override;

private:
    bool warned_ = false;
};

}  // namespace game
