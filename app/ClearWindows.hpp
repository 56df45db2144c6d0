// The clear windows of one station's line of fire (the target on it, no obstacle across it), as a
// player sees them by watching: how long the widest one stays open and how much of the time the line
// is clear. Fed one sample a frame. Main thread only.
#pragma once

#include <algorithm>

namespace app {

struct StationWindows {
    int station = 0;
    double watched = 0;     // seconds
    double widest = 0;      // seconds the widest clear window stayed open
    double clearShare = 0;  // of the time watched
    int windows = 0;        // clear windows begun while watching
};

class ClearWindows {
public:
    // A clear sample stands for the frame it was taken in.
    void See(double now, bool clear) {
        const double step = samples_ > 0 ? now - last_ : 0;
        if (clear && !wasClear_) open_ = 0, ++windows_;
        if (clear) open_ += step, clearTime_ += step;
        watched_ += step;
        widest_ = std::max(widest_, clear ? open_ : 0.0);
        wasClear_ = clear;
        last_ = now;
        ++samples_;
    }
    StationWindows Result(int station) const {
        return {.station = station,
                .watched = watched_,
                .widest = widest_,
                .clearShare = watched_ > 0 ? clearTime_ / watched_ : 0,
                .windows = windows_};
    }

private:
    int samples_ = 0;
    double last_ = 0, watched_ = 0, open_ = 0, widest_ = 0, clearTime_ = 0;
    bool wasClear_ = false;
    int windows_ = 0;
};

}  // namespace app
