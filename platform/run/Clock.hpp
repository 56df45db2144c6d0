// Local date and time for the game (days played, timestamps). Tests can pin the clock.
#pragma once

#include <functional>

#include "platform/codec/DateTime.hpp"

namespace platform {

class Clock {
public:
    // The local wall-clock time, in the form the save file stores.
    DateTime Now() const;
    // Fixes what Now() returns (tests); nullptr restores the real clock.
    void Override(std::function<DateTime()> source) { override_ = std::move(source); }

private:
    std::function<DateTime()> override_;
};

}  // namespace platform
