// The subsystems a world is served by (physics, tweens, input, UI, audio, services), registered by type
// by whoever assembles the world, so a component reaches its own room's system through its world and
// never through the assembly: `PhysicsWorld::Of(world())`. Also the world's own small per-type state
// (manager slots, live cameras, parsed scene files), which lives and dies with the world. Main thread only.
#pragma once

#include <memory>
#include <vector>

namespace platform {

class Systems {
public:
    Systems() = default;
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;
    // Owned state goes newest first, after the world's objects are gone.
    ~Systems() {
        while (!owned_.empty()) {
            Owned o = owned_.back();
            owned_.pop_back();
            o.destroy(o.object);
        }
    }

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

    // The world's own T, value-initialised on first use and owned by the world: for per-world state of
    // a room that has no system to keep it in (a headless world has no renderer, yet has cameras).
    template <class T>
    T& Own() {
        if (T* t = FindOwn<T>()) return *t;
        owned_.reserve(owned_.size() + 1);
        auto made = std::make_unique<T>();
        owned_.push_back({Key<T>(), made.get(), [](void* p) { delete static_cast<T*>(p); }});
        return *made.release();
    }
    // The world's own T when something made it already; nullptr otherwise (reading makes nothing).
    template <class T>
    T* FindOwn() const {
        for (const Owned& o : owned_)
            if (o.key == Key<T>()) return static_cast<T*>(o.object);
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
    struct Owned {
        const void* key;
        void* object;
        void (*destroy)(void*);
    };
    // A handful of entries each: a linear walk beats any map.
    std::vector<Entry> entries_;
    std::vector<Owned> owned_;
};

}  // namespace platform
