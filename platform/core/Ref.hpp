// Handles to objects and components: an ObjectId (its world's table and slot, see ObjectTable, plus the
// slot's generation: the engine's one SlotId scheme), 8 bytes and no allocation, that read null once their
// target is deleted, so nothing keeps a raw pointer across frames; they resolve on any thread without asking
// which world runs there. RefField is the type-erased side the field visitors use.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.hpp"
#include "platform/core/ObjectTable.hpp"

namespace platform {

class GameObject;

template <class T>
class Ref {
public:
    constexpr Ref() = default;
    Ref(T* target) { Set(target); }  // NOLINT: implicit on purpose, handles read like pointers
    // A handle to a derived type reads as a handle to its base: same slot, same generation.
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& o)
        : id_(o.id_) {}  // NOLINT: like a pointer upcast

    void Set(T* target) {
        if (!target) {
            id_ = {};
            return;
        }
        const Object* object = target;
        id_ = ObjectTable::IdOf(object->slot_);
    }
    T* Get() const {
        Object* object = ObjectTable::Lookup(id_);
        return object ? static_cast<T*>(object) : nullptr;
    }
    bool IsValid() const { return ObjectTable::Lookup(id_) != nullptr; }
    explicit operator bool() const { return IsValid(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    // True for a handle that never named anything, as opposed to one whose target is gone.
    bool IsEmpty() const { return id_.IsEmpty(); }

private:
    template <class U>
    friend class Ref;

    ObjectId id_;  // table 0 is never used, so the all-zero handle is null
};

// The untyped handle: what owners of tweens, routines and callbacks are held by.
using ObjectHandle = Ref<Object>;

inline Ref<Object> Object::identity() const {
    return Ref<Object>(const_cast<Object*>(this));
}

static_assert(sizeof(Ref<GameObject>) == 8, "a handle is a 32-bit object id and a 32-bit generation");
static_assert(std::is_trivially_copyable_v<Ref<GameObject>>);

template <class T>
inline constexpr bool kIsRef = false;
template <class T>
inline constexpr bool kIsRef<Ref<T>> = true;

// What a field visitor needs to know of one handle type, built once per T, so that handles carry no
// vtable of their own.
struct RefTarget {
    // Points the handle at `target` when it has the handle's type (null always fits); false otherwise.
    bool (*assign)(void* ref, Object* target);
    Object* (*get)(const void* ref);
    const char* (*typeName)();
    // Paths then name an object, not a component on it.
    bool isGameObject;
};

namespace detail {
template <class T>
struct RefTargetOf {
    static bool Assign(void* ref, Object* target) {
        T* typed = target ? dynamic_cast<T*>(target) : nullptr;
        if (target && !typed) return false;
        static_cast<Ref<T>*>(ref)->Set(typed);
        return true;
    }
    static Object* Get(const void* ref) { return static_cast<const Ref<T>*>(ref)->Get(); }
    static const char* TypeName() { return typeid(T).name(); }
    static constexpr RefTarget kTarget{&Assign, &Get, &TypeName, std::is_same_v<T, GameObject>};
};
}  // namespace detail

// A handle field as a visitor sees it: the handle's address and its target type. Does not own the
// handle, so it is valid only while the handle is.
class RefField {
public:
    template <class T>
    explicit RefField(Ref<T>& ref) : ref_(&ref), target_(&detail::RefTargetOf<T>::kTarget) {}

    bool Assign(Object* target) const { return target_->assign(ref_, target); }
    Object* RawObject() const { return target_->get(ref_); }
    const char* TargetTypeName() const { return target_->typeName(); }
    bool TargetsGameObject() const { return target_->isGameObject; }
    // Two fields are the same field when they name the same handle.
    const void* address() const { return ref_; }

private:
    void* ref_;
    const RefTarget* target_;
};

}  // namespace platform
