// A node of a scene: name, active flag, parent, ordered children (sibling order), owned components.
// Objects own their children and components; scenes own root objects. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Transform.hpp"

namespace platform {

class ComponentPool;
class GameObject;
class Scene;
class World;

// Children an object does not have yet: built once, the first time the object becomes active in the
// hierarchy (or when asked), so that a scene can hold many subtrees and pay only for those it uses.
class PendingChildren {
public:
    virtual ~PendingChildren() = default;
    // Adds the children under `owner`, which is not active in the hierarchy yet, so nothing wakes here.
    virtual void Build(GameObject& owner) = 0;
    // The same recipe for a copy of the object.
    virtual std::unique_ptr<PendingChildren> Clone() const = 0;
};

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switching runs OnEnable/OnDisable (and first-time Awake) over the affected subtree at once.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // Moves this object under `newParent` (nullptr: a root of its scene), keeping local values.
    void SetParent(GameObject* newParent);
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t i) const { return children_[i].get(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Child by relative path, e.g. "Bg/Bar"; inactive children are found too. nullptr when missing.
    GameObject* Find(std::string_view path) const;
    // "Root/Child/Leaf" from the top of this object's hierarchy.
    std::string Path() const;

    // Children built later (see PendingChildren); Build runs it now, once, if it has not run yet.
    void SetPendingChildren(std::unique_ptr<PendingChildren> pending) { pending_ = std::move(pending); }
    const PendingChildren* pendingChildren() const { return pending_.get(); }
    void BuildPendingChildren();

    Scene* scene() const { return scene_; }
    World& world() const { return *world_; }
    // Moves a root object (and its subtree) to the end of another scene's roots.
    void MoveToScene(Scene& target);
    // Survive scene changes: the object's root moves to the world's persistent scene.
    void DontDestroyOnLoad();

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // The component and any object it holds join this object's world, whichever world runs now.
        const ObjectTable::Scope scope(objectTable());
        std::unique_ptr<T> c(new (componentPool()) T(std::forward<Args>(args)...));
        Component::DescribeCallbacks<T>(*c);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds an already-built component (the scene loader uses this before activation).
    Component* Attach(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        std::vector<T*> all;
        CollectInChildren(all, includeInactive, true);
        return all.empty() ? nullptr : all.front();
    }
    // Components of type T on this object and its descendants, depth first in sibling order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> all;
        CollectInChildren(all, includeInactive, false);
        return all;
    }
    // Calls fn(T&) for each component of type T on this object and its descendants, in the same order,
    // without gathering them first (for per-frame walks). fn must not add or remove objects or components.
    template <class T, class Fn>
    void ForEachInChildren(bool includeInactive, Fn&& fn) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending()) fn(*t);
        for (auto& child : children_) child->ForEachInChildren<T>(includeInactive, fn);
    }
    std::size_t componentCount() const { return components_.size(); }
    Component* GetComponentAt(std::size_t i) const { return components_[i].get(); }

private:
    friend class World;
    friend class Scene;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending()) {
                out.push_back(t);
                if (firstOnly) return;
            }
        for (auto& child : children_) {
            child->CollectInChildren(out, includeInactive, firstOnly);
            if (firstOnly && !out.empty()) return;
        }
    }
    // The pool of this object's world: components are drawn from it when added.
    ComponentPool& componentPool() const;
    ObjectTable& objectTable() const;
    void SetSceneRecursive(Scene* s);
    void RefreshActiveInHierarchy();

    World* world_;
    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::unique_ptr<PendingChildren> pending_;
};

}  // namespace platform
