// Safe handles to objects and components: a Ref reports null once its target is deleted,
// so nothing keeps a raw pointer across frames. RefBase is the type-erased side used by the scene loader.
#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.hpp"

namespace platform {

class GameObject;

class RefBase {
public:
    virtual ~RefBase() = default;
    // Points the handle at `target` when it has the handle's type; false when the type does not match.
    virtual bool Assign(Object* target) = 0;
    virtual Object* RawObject() const = 0;
    virtual const char* TargetTypeName() const = 0;
    // True when the handle's target type is GameObject (paths then name an object, not a component).
    virtual bool TargetsGameObject() const = 0;
};

template <class T>
class Ref final : public RefBase {
public:
    Ref() = default;
    Ref(T* target) { Set(target); }  // NOLINT: implicit on purpose, handles read like pointers
    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) {}
    Ref& operator=(const Ref& o) {
        ptr_ = o.ptr_;
        life_ = o.life_;
        return *this;
    }

    void Set(T* target) {
        ptr_ = target;
        life_ = target ? static_cast<const Object*>(target)->LifeToken() : std::weak_ptr<const void>{};
    }
    T* Get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    bool Assign(Object* target) override {
        if (!target) {
            Set(nullptr);
            return true;
        }
        T* typed = dynamic_cast<T*>(target);
        if (!typed) return false;
        Set(typed);
        return true;
    }
    Object* RawObject() const override { return Get(); }
    const char* TargetTypeName() const override { return typeid(T).name(); }
    bool TargetsGameObject() const override;

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

template <class T>
bool Ref<T>::TargetsGameObject() const {
    return std::is_same_v<T, GameObject>;
}

}  // namespace platform
