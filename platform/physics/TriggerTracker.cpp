#include "platform/physics/TriggerTracker.hpp"

#include <algorithm>
#include <utility>

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.hpp"
#include "platform/physics/BulletWorld.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/TriggerListener.hpp"

namespace platform {

namespace {

// Bullet also keeps contact points for shapes slightly apart, with a positive distance; only zero
// or less counts as touching.
bool HasTouchingPoint(const btPersistentManifold& m) {
    for (int i = 0; i < m.getNumContacts(); ++i)
        if (m.getContactPoint(i).getDistance() <= 0.0f) return true;
    return false;
}

void Notify(Collider& self, Collider& other, bool enter) {
    GameObject& go = self.gameObject();
    // By index: a listener may add components to its object while it is told.
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        Component* c = go.GetComponentAt(i);
        auto* listener = ComponentCast<TriggerListener>(c);
        if (!listener || !c->isActiveAndEnabled()) continue;
        if (enter)
            listener->OnTriggerEnter(other);
        else
            listener->OnTriggerExit(other);
    }
}

}  // namespace

bool TriggerTracker::Pair::operator<(const Pair& o) const {
    return std::pair(first->physicsId(), second->physicsId()) <
           std::pair(o.first->physicsId(), o.second->physicsId());
}

void TriggerTracker::Collect(btCollisionDispatcher& dispatcher, std::vector<Pair>& out) const {
    out.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        // Most manifolds are empty (pairs near but apart, pieces flying apart): skipped before their
        // objects are read.
        if (m.getNumContacts() == 0) continue;
        const btCollisionObject* a = m.getBody0();
        const btCollisionObject* b = m.getBody1();
        if (a->hasContactResponse() && b->hasContactResponse()) continue;
        Collider* ca = ColliderOf(a);
        Collider* cb = ColliderOf(b);
        if (!ca || !cb || !HasTouchingPoint(m)) continue;
        out.push_back(ca->physicsId() < cb->physicsId() ? Pair{ca, cb} : Pair{cb, ca});
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void TriggerTracker::Update(btCollisionDispatcher& dispatcher) {
    Collect(dispatcher, scratch_);
    events_.clear();
    auto add = [this](const Pair& p, bool enter) { events_.push_back({p, enter}); };
    // Both lists are sorted: one merge walk finds the pairs that ended and the ones that began.
    std::size_t i = 0, j = 0;
    // With 1-2 and 1-3 before and 1-3 and 2-4 now, the walk gives an exit for 1-2, nothing for 1-3
    // and an enter for 2-4.
    while (i < touching_.size() || j < scratch_.size()) {
        if (j == scratch_.size() || (i < touching_.size() && touching_[i] < scratch_[j])) {
            add(touching_[i++], false);
        } else if (i == touching_.size() || scratch_[j] < touching_[i]) {
            add(scratch_[j++], true);
        } else {
            ++i;
            ++j;
        }
    }
    touching_.swap(scratch_);
    if (!events_.empty()) Dispatch(events_);
}

void TriggerTracker::Dispatch(const std::vector<Event>& events) {
    // Listeners may switch colliders off while being told; a pair whose collider left is not reported.
    for (const Event& e : events) {
        Collider& a = *e.pair.first;
        Collider& b = *e.pair.second;
        // Exits skip this test, as their pairs have already left touching_.
        if (e.enter && !Touching(e.pair)) continue;
        if (!a.inWorld() || !b.inWorld()) continue;
        Notify(a, b, e.enter);
        // Checked again because the first object's listeners may have taken either collider out.
        if (!a.inWorld() || !b.inWorld()) continue;
        Notify(b, a, e.enter);
    }
}

bool TriggerTracker::Touching(const Pair& p) const {
    return std::binary_search(touching_.begin(), touching_.end(), p);
}

void TriggerTracker::Forget(const Collider& c) {
    // Erasing keeps the order, which the binary search and the next merge rely on.
    std::erase_if(touching_, [&c](const Pair& p) { return p.first == &c || p.second == &c; });
}

}  // namespace platform
