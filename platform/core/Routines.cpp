#include "platform/core/Routines.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/Hasher.hpp"
#include "platform/core/Object.hpp"

namespace platform {

void Routines::Start(const Object& owner, double dueTime, std::function<void()> fn) {
    queue_.push_back({dueTime, nextSeq_++, owner.identity(), std::move(fn)});
    std::push_heap(queue_.begin(), queue_.end(), Later{});
}

void Routines::RunDue(double now) {
    while (!queue_.empty() && queue_.front().due <= now) {
        std::pop_heap(queue_.begin(), queue_.end(), Later{});
        Entry e = std::move(queue_.back());
        queue_.pop_back();
        // An owner that is being destroyed this frame runs nothing more.
        if (const Object* owner = e.owner.Get(); owner && !owner->IsDestroyPending()) e.fn();
    }
}

void Routines::HashState(Hasher& h) const {
    // The heap's own order depends on how it was filled; the firing order does not.
    std::vector<std::pair<double, std::uint64_t>> live;
    live.reserve(queue_.size());
    for (const Entry& e : queue_)
        if (e.owner) live.emplace_back(e.due, e.seq);
    std::sort(live.begin(), live.end());
    h.Add(static_cast<std::uint64_t>(live.size()));
    for (const auto& [due, seq] : live) {
        h.Add(due);
        h.Add(seq);
    }
}

}  // namespace platform
