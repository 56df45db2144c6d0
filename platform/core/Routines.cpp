#include "platform/core/Routines.hpp"

namespace platform {

void Routines::Start(std::weak_ptr<const void> owner, double dueTime, std::function<void()> fn) {
    queue_.push({dueTime, nextSeq_++, std::move(owner), std::move(fn)});
}

void Routines::RunDue(double now) {
    while (!queue_.empty() && queue_.top().due <= now) {
        Entry e = queue_.top();
        queue_.pop();
        if (!e.owner.expired()) e.fn();
    }
}

}  // namespace platform
