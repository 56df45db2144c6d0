// Which collider pairs with a trigger among them touch, step after step: reads Bullet's contact
// manifolds after a step and tells both objects' trigger listeners about pairs that began or ended.
// Internal to platform/physics.
#pragma once

#include <cstddef>
#include <vector>

class btCollisionDispatcher;

namespace platform {

class Collider;

class TriggerTracker {
public:
    // Compares this step's touching pairs with the last step's and calls the listeners.
    void Update(btCollisionDispatcher& dispatcher);
    // Drops every pair with `c` (it left the world), without an exit call.
    void Forget(const Collider& c);
    std::size_t touchingCount() const { return touching_.size(); }

private:
    // Ordered by the colliders' ids (the order they first joined the world), so runs repeat exactly.
    struct Pair {
        Collider* first;
        Collider* second;
        bool operator<(const Pair& o) const;
        bool operator==(const Pair& o) const { return first == o.first && second == o.second; }
    };
    struct Event {
        Pair pair;
        bool enter;
    };

    void Collect(btCollisionDispatcher& dispatcher, std::vector<Pair>& out) const;
    void Dispatch(const std::vector<Event>& events);
    bool Touching(const Pair& p) const;

    std::vector<Pair> touching_;  // sorted
    std::vector<Pair> scratch_;
    std::vector<Event> events_;
};

}  // namespace platform
