// Copies an object with its subtree: fresh components carrying the same designer fields, and
// references that pointed inside the original subtree pointing at the copies instead.
#pragma once

namespace platform {

class GameObject;
class Scene;

// The copy goes under `parent` (or becomes a root of `scene`, else of the original's scene) and wakes
// up at once if its place is active.
GameObject* Instantiate(const GameObject& original, GameObject* parent, Scene* scene = nullptr);

}  // namespace platform
