// Every component of one type in a scene, active or not: roots in order, each subtree parents first.
// For checks over a built scene that was never woken. Main thread only.
#pragma once

#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"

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

}  // namespace platform
