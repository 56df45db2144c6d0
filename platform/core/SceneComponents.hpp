// Every component of one type in a scene or a world, active or not: roots in order, each subtree
// parents first. For checks over a built scene that was never woken, and for switches that must reach
// objects still off. Main thread only.
#pragma once

#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace platform {

template <class T>
std::vector<T*> ComponentsInScene(const Scene& scene) {
    std::vector<T*> out;
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        auto found = scene.GetRoot(i)->GetComponentsInChildren<T>(true);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

// The same over every scene of a world, the persistent one first.
template <class T>
std::vector<T*> ComponentsInWorld(World& world) {
    std::vector<T*> out = ComponentsInScene<T>(world.persistentScene());
    for (int i = 0; i < world.sceneCount(); ++i) {
        const auto found = ComponentsInScene<T>(*world.GetScene(i));
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace platform
