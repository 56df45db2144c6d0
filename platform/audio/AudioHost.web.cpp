// The page's side of the sound device: SDL plays through one Web Audio context (Module.SDL2), which
// SDL itself resumes only on the first mousedown, keydown or touchstart, and a touchstart may not.
#include "platform/audio/AudioHost.hpp"

#include <emscripten.h>

// clang-format off
EM_JS(void, rl_watch_audio, (), {
    if (typeof document === 'undefined') return;
    const context = () => (Module.SDL2 && Module.SDL2.audioContext) || null;
    const resume = () => {
        const c = context();
        if (c && c.state !== 'running' && document.visibilityState === 'visible') c.resume();
    };
    for (const type of ['pointerup', 'touchend', 'mousedown', 'keydown', 'click'])
        document.addEventListener(type, resume, true);
    document.addEventListener('visibilitychange', () => {
        const c = context();
        if (!c) return;
        if (document.visibilityState === 'hidden') c.suspend();
        else c.resume();
    });
});
// clang-format on

namespace platform {

void WatchAudioHost() {
    rl_watch_audio();
}

}  // namespace platform
