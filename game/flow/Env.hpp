// One environment of the level scene (ground, props, light and its sky). When a level starts, the
// environment whose key the level uses stays on and makes its sky current; the others switch off.
#pragma once

#include "game/shared/EnvironmentKey.hpp"
#include "platform/core/Component.hpp"
#include "platform/render/SkyMaterial.hpp"

namespace game {

class Env : public platform::Component {
public:
    EnvironmentKey setAs = EnvironmentKey::Env_0;
    platform::Ref<platform::SkyMaterial> skyboxMat;

    void Fields(platform::FieldVisitor& v) override;
    void SetEnv(EnvironmentKey levelEnv);

protected:
    void Connect(platform::Connections& links) override;
};

}  // namespace game
