// The desktop's sound device plays as soon as it is open.
#include "platform/audio/AudioHost.hpp"

namespace platform {

void WatchAudioHost() {}

}  // namespace platform
