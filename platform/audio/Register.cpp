/*
 * Enters AudioSource in the registry under the name scene files must use.
 */
#include "platform/audio/Register.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/content/Registry.hpp"

namespace platform::audio {

void Register(Registry& r) {
    r.Component<AudioSource>("AudioSource");
}

}  // namespace platform::audio
