// The numbers a field read from outside may hold. A designer field declares its range where it is
// declared (`v("speed", speed, kRate)`), so the loader, the validator and the tests share it; a field
// that declares none still holds no more than kNumberLimit. Other readers of outside numbers (the
// recording reader) check theirs with the same Range. Any thread.
#pragma once

#include <cmath>
#include <limits>
#include <string>

namespace platform {

struct Range {
    double min;
    double max;
    // False for NaN and the infinities.
    constexpr bool Holds(double v) const { return v >= min && v <= max; }
    // "from 0 to 86400", for messages.
    std::string Text() const;
};

// No designer number needs more; three of them multiplied together over a day of play (86,400 s) stay
// far inside a float, so no sum of products in the frame loop turns infinite.
inline constexpr double kNumberLimit = 1e6;
// What a number field holds when it declares nothing tighter.
inline constexpr Range kAnyNumber{-kNumberLimit, kNumberLimit};
// A duration, a delay or a period in seconds: never negative, at most a day.
inline constexpr Range kSeconds{0.0, 86400.0};
// A factor on the passing of time (an animation state's speed): 0 holds, 1000 is far past any use.
inline constexpr Range kRate{0.0, 1000.0};
// An integer that counts something.
inline constexpr Range kCount{0.0, static_cast<double>(std::numeric_limits<int>::max())};

}  // namespace platform
