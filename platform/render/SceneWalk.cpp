#include "platform/render/SceneWalk.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace platform {

namespace {

void Visit(GameObject& o, const std::function<void(GameObject&)>& fn) {
    if (!o.activeInHierarchy()) return;
    fn(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) Visit(*o.GetChild(i), fn);
}

void VisitScene(const Scene& s, const std::function<void(GameObject&)>& fn) {
    for (std::size_t i = 0; i < s.rootCount(); ++i) Visit(*s.GetRoot(i), fn);
}

}  // namespace

void ForEachActiveObject(World& world, const std::function<void(GameObject&)>& fn) {
    VisitScene(world.persistentScene(), fn);
    for (int i = 0; i < world.sceneCount(); ++i) VisitScene(*world.GetScene(i), fn);
}

}  // namespace platform
