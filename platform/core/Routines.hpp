// Delayed routines: callbacks owned by a component that fire once their game time is due.
// Due-time order, ties in start order; a routine ends only with its owner.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Ref.hpp"

namespace platform {

class Hasher;

class Routines {
public:
    void Start(const Object& owner, double dueTime, std::function<void()> fn);
    // Fires every routine due at or before `now`, including ones started by routines that fire now.
    void RunDue(double now);
    std::size_t pending() const { return queue_.size(); }
    // Due time and start order of every routine whose owner still exists, in firing order.
    void HashState(Hasher& h) const;

private:
    struct Entry {
        double due;
        std::uint64_t seq;
        ObjectHandle owner;
        std::function<void()> fn;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    // A heap under Later (the soonest on top), kept as a plain vector so the state hash can read it.
    std::vector<Entry> queue_;
    std::uint64_t nextSeq_ = 0;
};

}  // namespace platform
