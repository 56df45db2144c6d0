#include "platform/core/Routines.hpp"

namespace platform {

void Routines::Start(const Object& owner, double dueTime, std::function<void()> fn) {
    queue_.push({dueTime, nextSeq_++, owner.identity(), std::move(fn)});
}

void Routines::RunDue(double now) {
    while (!queue_.empty() && queue_.top().due <= now) {
        Entry e = queue_.top();
        queue_.pop();
        // An owner that is being destroyed this frame runs nothing more.
        if (const Object* owner = e.owner.Get(); owner && !owner->IsDestroyPending()) e.fn();
    }
}

}  // namespace platform
