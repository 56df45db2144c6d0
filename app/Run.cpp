// The desktop's frame loop: one GameRun, its frames in a while loop until it ends or a stop signal comes
// (or, headless, every level side by side: app/AllLevels).
#include "app/AllLevels.hpp"
#include "app/GameRun.hpp"
#include "app/RunOptions.hpp"
#include "app/StopSignal.hpp"

namespace app {

int Run(const RunOptions& o) {
    // Headless, every level goes to a world of its own, side by side; recorded, traced or watched runs
    // and runs with a time limit play them in one world, one after another.
    if (o.headless && o.autoplay && o.allLevels && o.record.empty() && o.hashTrace.empty() && !o.watch &&
        o.seconds < 0)
        return PlayAllLevels(o);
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
