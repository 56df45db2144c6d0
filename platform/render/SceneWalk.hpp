// Visits the active objects of a world in drawing order: the persistent scene first, then the loaded
// scenes in load order, each depth first in sibling order. Inactive subtrees are skipped whole.
#pragma once

#include <functional>

namespace platform {

class GameObject;
class World;

void ForEachActiveObject(World& world, const std::function<void(GameObject&)>& fn);
// The same walk, where `fn` returns false to leave out the object's children.
void VisitActiveObjects(World& world, const std::function<bool(GameObject&)>& fn);

}  // namespace platform
