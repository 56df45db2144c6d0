// The one-live-instance rule of the game's managers: the first live instance takes `Instance`;
// a later one, while that one lives, destroys itself (or its whole object) and the first one stays.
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
    // The registered live instance; nullptr when none (one destroyed with its scene counts as absent).
    static T* Instance() { return instance_.Get(); }

protected:
    // Call from Awake. Returns true when `self` is now the instance; otherwise it has been destroyed.
    static bool ClaimInstance(T* self, DuplicatePolicy policy = DuplicatePolicy::DestroyComponent) {
        T* current = instance_.Get();
        if (current == nullptr) {
            instance_.Set(self);
            return true;
        }
        if (current == self) return true;
        World& w = self->world();
        if (policy == DuplicatePolicy::DestroyObject)
            w.Destroy(&self->gameObject());
        else
            w.Destroy(self);
        return false;
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace platform
