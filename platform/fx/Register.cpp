/*
 * Makes ParticleEmitter known to the content registry under the name "ParticleEmitter".
 */
#include "platform/fx/Register.hpp"

#include "platform/content/Registry.hpp"
#include "platform/fx/ParticleEmitter.hpp"

namespace platform::fx {

void Register(Registry& r) {
    r.Component<ParticleEmitter>("ParticleEmitter");
}

}  // namespace platform::fx
