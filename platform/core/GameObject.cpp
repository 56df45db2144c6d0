/*
 * Keeps a tree of uniquely owned nodes, each caching its scene and whether it is active in the
 * hierarchy. A move takes the node's unique_ptr out of the old list, a parent's children or a
 * scene's roots, and hands it to the new one. RefreshActiveInHierarchy then compares the cached
 * flag with what the new place implies and leaves the switching to the world, so SetActive,
 * SetParent and MoveToScene all end there.
 */
#include "platform/core/GameObject.hpp"

#include <algorithm>
#include <cassert>

#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace platform {

GameObject::GameObject(World& world, std::string name)
    : Object(world.objects()), world_(&world), name_(std::move(name)) {}

// Members are destroyed in reverse order of declaration, which would take components_ before
// children_, hence the clearing by hand.
GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it may point at during teardown.
    children_.clear();
    components_.clear();
}

ComponentPool& GameObject::componentPool() const {
    return world_->componentPool();
}

ObjectTable& GameObject::objectTable() const {
    return world_->objects();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::BuildPendingChildren() {
    // Taken first: a recipe runs once, even when its build activates something that leads back here.
    if (std::unique_ptr<PendingChildren> pending = std::move(pending_)) pending->Build(*this);
}

void GameObject::RefreshActiveInHierarchy() {
    // A root has no parent to ask, so its scene stands in: inactive with no scene or while the
    // scene is building.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && !scene_->building_);
    const bool should = activeSelf_ && parentActive;
    if (should == activeInHierarchy_) return;
    if (should)
        world_->Activate(*this);
    else
        world_->Deactivate(*this);
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& child : children_) child->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        assert(p != this && "an object cannot become its own ancestor");

    // Holds ownership between the two lists; without it, erasing the entry would delete this
    // object in the middle of its own method.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
        self = std::move(*it);
        list.erase(it);
    } else {
        self = scene_->TakeRoot(this);
    }

    if (newParent) {
        parent_ = newParent;
        SetSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->AddRoot(std::move(self));
    }
    transform().Touch();
    // Has to follow the relinking, because it reads parent_ and scene_ to decide.
    RefreshActiveInHierarchy();
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int from = GetSiblingIndex();
    const int last = static_cast<int>(list.size()) - 1;
    index = std::clamp(index, 0, last);
    if (from == index) return;
    // The index is the final position, so the removal needs no correction: moving A to 2 in [A, B,
    // C, D] leaves [B, C, D], and inserting at 2 gives [B, C, A, D].
    std::unique_ptr<GameObject> self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// Consumes one segment per turn and never backtracks: "Bg/Bar" takes the first child named Bg,
// then looks for Bar under that one alone. An empty path returns this object, and ".." above a
// root gives nullptr.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (head.empty() || head == ".") continue;
        if (head == "..") {
            at = at->parent_;
            continue;
        }
        const GameObject* next = nullptr;
        for (const auto& child : at->children_)
            if (child->name_ == head) {
                next = child.get();
                break;
            }
        at = next;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::MoveToScene(Scene& target) {
    assert(parent_ == nullptr && "only root objects move between scenes");
    if (scene_ == &target) return;
    target.AddRoot(scene_->TakeRoot(this));
    RefreshActiveInHierarchy();
}

void GameObject::DontDestroyOnLoad() {
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    root->MoveToScene(world_->persistentScene());
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    // On an inactive object the component is only stored, and nothing wakes here.
    if (activeInHierarchy_) world_->AwakeAndEnable(*raw);
    return raw;
}

}  // namespace platform
