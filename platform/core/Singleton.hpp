// The one-live-instance rule of the game's managers, per world: the first live instance in a world takes
// that world's slot; a later one there, while that one lives, destroys itself (or its whole object) and
// the first one stays. Two worlds in one process each keep their own managers.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/World.hpp"

namespace platform {

enum class DuplicatePolicy { DestroyComponent, DestroyObject };

template <class T>
class Singleton {
public:
    // The live instance of the world running now (see World::Current for what that is between
    // frames); nullptr when none (one destroyed with its scene counts as absent).
    static T* Instance() {
        const World* w = World::Current();
        return w ? In(*w) : nullptr;
    }
    // The live instance in `world`; nullptr when none.
    static T* In(const World& world) {
        const Slot* slot = world.systems().FindOwn<Slot>();
        return slot ? slot->instance.Get() : nullptr;
    }

protected:
    // Call from Awake. Returns true when `self` is now the instance; otherwise it has been destroyed.
    static bool ClaimInstance(T* self, DuplicatePolicy policy = DuplicatePolicy::DestroyComponent) {
        World& w = self->world();
        Slot& slot = w.systems().Own<Slot>();
        T* current = slot.instance.Get();
        if (current == nullptr) {
            slot.instance.Set(self);
            return true;
        }
        if (current == self) return true;
        if (policy == DuplicatePolicy::DestroyObject)
            w.Destroy(&self->gameObject());
        else
            w.Destroy(self);
        return false;
    }

private:
    // The world's slot for T, kept among the world's own state.
    struct Slot {
        Ref<T> instance;
    };
};

}  // namespace platform
