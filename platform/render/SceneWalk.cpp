/*
 * Walks the active objects of a world by plain recursion, calling the callback on a parent before
 * its children; the simpler form wraps its callback in one that leaves no active child out.
 */
#include "platform/render/SceneWalk.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace platform {

namespace {

void Visit(GameObject& o, const std::function<bool(GameObject&)>& fn) {
    if (!o.activeInHierarchy() || !fn(o)) return;
    // The count is read again at each step, so a callback that adds or removes children changes
    // what is still visited.
    for (std::size_t i = 0; i < o.childCount(); ++i) Visit(*o.GetChild(i), fn);
}

void VisitScene(const Scene& s, const std::function<bool(GameObject&)>& fn) {
    for (std::size_t i = 0; i < s.rootCount(); ++i) Visit(*s.GetRoot(i), fn);
}

}  // namespace

void VisitActiveObjects(World& world, const std::function<bool(GameObject&)>& fn) {
    VisitScene(world.persistentScene(), fn);
    for (int i = 0; i < world.sceneCount(); ++i) VisitScene(*world.GetScene(i), fn);
}

void ForEachActiveObject(World& world, const std::function<void(GameObject&)>& fn) {
    VisitActiveObjects(world, [&fn](GameObject& o) {
        fn(o);
        return true;
    });
}

}  // namespace platform
