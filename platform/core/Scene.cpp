/*
 * Keeps a scene's ordered list of owned roots. New roots are made through the world, while
 * TakeRoot and AddRoot pass ownership of existing ones out and in. Lookups match the root here and
 * leave the rest of the path to GameObject::Find.
 */
#include "platform/core/Scene.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace platform {

Scene::Scene(World& world, std::string name, int handle)
    : world_(&world), name_(std::move(name)), handle_(handle) {}

// Defined here because deleting the roots needs the complete GameObject type.
Scene::~Scene() = default;

std::unique_ptr<Scene> Scene::MakeStaging(World& world) {
    auto s = std::make_unique<Scene>(world, "<staging>", -1);
    s->building_ = true;
    return s;
}

GameObject* Scene::CreateRoot(std::string name) {
    return world_->CreateObject(std::move(name), nullptr, this);
}

// "/A/B" looks for "B" under each root named "A", so a first "A" without it does not end the
// search.
GameObject* Scene::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [root](const auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> taken = std::move(*it);
    roots_.erase(it);
    return taken;
}

// With three roots, index 3 inserts at the end; -1 or 4 appends.
void Scene::AddRoot(std::unique_ptr<GameObject> root, int index) {
    root->parent_ = nullptr;
    root->SetSceneRecursive(this);
    if (index < 0 || index > static_cast<int>(roots_.size()))
        roots_.push_back(std::move(root));
    else
        roots_.insert(roots_.begin() + index, std::move(root));
}

}  // namespace platform
