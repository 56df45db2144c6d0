// The links a live component holds into things outside it (game events, listener lists), each a
// Subscription. A component declares them once, in its Connect hook; the world runs the hook as the
// component goes live and cuts every link as it stops being live (disable, deactivation, destroy).
// Hand-written. Main thread only.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Subscription.hpp"

namespace platform {

class Connections {
public:
    Connections() = default;
    // A move leaves the source empty; assigning over held links would drop them uncut, so it is not offered.
    Connections(Connections&& o) noexcept : links_(std::exchange(o.links_, {})) {}
    Connections& operator=(Connections&&) = delete;
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;
    // Links still held when the set goes are cut then, so none outlives its holder.
    ~Connections() { CutAll(); }

    // Keeps a link already made. A target that goes first takes its side of the link with it, so there
    // is nothing left to cut.
    void Add(Subscription link) { links_.push_back(std::move(link)); }

    // Cuts every link whose target still lives, in the order they were made, and forgets them all.
    void CutAll();

    bool empty() const { return links_.empty(); }
    std::size_t size() const { return links_.size(); }

private:
    std::vector<Subscription> links_;
};

}  // namespace platform
