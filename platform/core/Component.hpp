// A behaviour attached to a GameObject. The World calls its lifecycle in engine order:
// Awake once when its object is first active, OnEnable/OnDisable on every switch, Start before the
// first Update, Update once per frame while enabled and active, OnDestroy last. Main thread only.
// Links to the outside (event handlers) are declared once, in Connect, and cut by the World at each disable.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ComponentKind.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Ref.hpp"

namespace platform {

class Connections;
class ComponentPool;
class FieldVisitor;
struct ContentError;
class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    // Components are copied only through their designer fields (see GameObject copies).
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // Cuts links still held, for a component deleted without passing its disable edge.
    ~Component() override;

    // Components live in their world's size-classed slabs (see ComponentPool) so the frame walk stays in
    // cache: `new (pool) T` draws from a pool, and a plain `new T`, which names no world, does not compile.
    static void* operator new(std::size_t size, ComponentPool& pool);
    static void operator delete(void* p, ComponentPool& pool) noexcept;  // when a constructor throws
    static void operator delete(void* p, std::size_t size) noexcept;

    // Designer fields, declared once: the scene loader, the validator, copies and tests all visit them.
    virtual void Fields(FieldVisitor&) {}
    // Checks made once a scene or template is built and its references resolved (e.g. that a bound
    // operation exists on its target). Add one problem per fault, with `field` and `message` set.
    virtual void Validate(std::vector<ContentError>&) const {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const { return live_; }

    // Runs `fn` after `seconds` of game time; fires in due-time order (ties in start order) and ends only
    // when this component is destroyed.
    void Invoke(float seconds, std::function<void()> fn);

protected:
    virtual void Awake() {}
    // The links this component holds while live, declared once: run as it goes live, just before
    // OnEnable; the World cuts them all as it stops being live, just before OnDisable. Only declares:
    // switching objects or components belongs in OnEnable.
    virtual void Connect(Connections&) {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    virtual void Update() {}
    virtual void LateUpdate() {}

private:
    friend class World;
    friend class GameObject;

    // Flags first: they fill the base's tail padding, keeping a small component within 64 bytes so the
    // frame walk touches one cache line per component.
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    // Components whose type never overrides Update or LateUpdate stay out of those walks.
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    // The World holds links this component's Connect made.
    bool connected_ = false;
    int updateSlot_ = -1;
    int lateSlot_ = -1;
    int startSlot_ = -1;
    GameObject* owner_ = nullptr;
    // The tag of its concrete type, which type queries read (see ComponentKind).
    detail::ComponentKind* kind_ = nullptr;

    template <class T>
    friend T* ComponentCast(Component* c);

public:
    // Records which per-frame calls the concrete type T overrides (`&T::Update` names Component's own
    // function unless T or a base between declares one); AddComponent and the registry call it.
    template <class T>
    static void DescribeCallbacks(Component& c) {
        c.kind_ = &detail::kKindOf<T>;
        if constexpr (requires { &T::Update; })
            c.hasUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        if constexpr (requires { &T::LateUpdate; })
            c.hasLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        // Otherwise T declares the call out of reach, which makes it an override: the flag stays on.
    }
};

// The component as a T (its own type, a base or an interface of it); nullptr when it is none, or null.
template <class T>
T* ComponentCast(Component* c) {
    using Plain = std::remove_cv_t<T>;
    if (!c) return nullptr;
    if constexpr (std::is_base_of_v<Component, Plain>) {
        if (c->kind_ == &detail::kKindOf<Plain>) return static_cast<T*>(c);
        if constexpr (std::is_final_v<Plain>)
            if (c->kind_) return nullptr;
    }
    constexpr detail::DynamicCast kCast = [](Component& x) -> void* { return dynamic_cast<Plain*>(&x); };
    return static_cast<T*>(detail::KnownCast(*c, c->kind_, &detail::kQueryKey<Plain>, kCast));
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace platform
