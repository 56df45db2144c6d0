// The subsystems a world is served by (physics, tweens, input, UI, audio, services), registered by type
// by whoever assembles the world, so a component reaches its own room's system through its world and
// never through the assembly: `PhysicsWorld::Of(world())`. Main thread only.
#pragma once

#include <vector>

namespace platform {

class Systems {
public:
    // Registers (or with nullptr, withdraws) the system of type T; the caller keeps ownership and must
    // withdraw it, or outlive the world, before it goes.
    template <class T>
    void Set(T* system) {
        for (Entry& e : entries_)
            if (e.key == Key<T>()) {
                e.system = system;
                return;
            }
        entries_.push_back({Key<T>(), system});
    }

    // The registered system of type T; nullptr when the world runs without one (some tests, tools).
    template <class T>
    T* Find() const {
        for (const Entry& e : entries_)
            if (e.key == Key<T>()) return static_cast<T*>(e.system);
        return nullptr;
    }

private:
    // A type's identity is the address of its own constant: no counter, no state shared between worlds.
    template <class T>
    static constexpr char kTag = 0;
    template <class T>
    static const void* Key() {
        return &kTag<T>;
    }

    struct Entry {
        const void* key;
        void* system;
    };
    // A handful of entries: a linear walk beats any map.
    std::vector<Entry> entries_;
};

}  // namespace platform
