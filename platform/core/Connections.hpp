// The links a live component holds into things outside it (event handlers, listeners). A component
// declares them once, in its Connect hook; the world runs the hook as the component goes live and cuts
// every link as it stops being live (disable, deactivation, destroy). Hand-written. Main thread only.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Ref.hpp"

namespace platform {

class Connections {
public:
    // Undoes one link, given what Add was given.
    using Cut = void (*)(Object* target, void* subscriber);

    Connections() = default;
    // A move leaves the source empty; assigning over held links would drop them uncut, so it is not offered.
    Connections(Connections&& o) noexcept : links_(std::exchange(o.links_, {})) {}
    Connections& operator=(Connections&&) = delete;
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;
    // Links still held when the set goes are cut then, so none outlives its holder.
    ~Connections() { CutAll(); }

    // Records a link already made into `target`. A target that went first takes its side of the link
    // with it, so there is nothing left to cut: the handle then reads null.
    void Add(Object& target, void* subscriber, Cut cut) { links_.push_back({&target, subscriber, cut}); }

    // Cuts every link whose target still lives, in the order they were made, and forgets them all.
    void CutAll();

    bool empty() const { return links_.empty(); }
    std::size_t size() const { return links_.size(); }

private:
    struct Link {
        ObjectHandle target;
        void* subscriber;
        Cut cut;
    };
    std::vector<Link> links_;
};

}  // namespace platform
