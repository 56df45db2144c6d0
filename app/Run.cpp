// The desktop's frame loop: one GameRun, its frames in a while loop until it ends or a stop signal comes.
#include "app/GameRun.hpp"
#include "app/RunOptions.hpp"
#include "app/StopSignal.hpp"

namespace app {

int Run(const RunOptions& o) {
    int code = 0;
    const auto run = GameRun::Begin(o, code);
    if (!run) return code;
    // A stop signal ends the loop at the next frame, so the engine closes down, queued saves finish and
    // a recording gets its end line.
    CatchStopSignals();
    while (!StopSignal() && run->Frame()) {
    }
    return run->Finish();
}

}  // namespace app
