// Base of everything a scene owns (objects and components): a slot in its world's identity table that
// handles watch, and the deferred-destroy mark. Used by the thread running its world.
#pragma once

#include <cstdint>

#include "platform/core/ObjectTable.hpp"

namespace platform {

template <class T>
class Ref;

class Object {
public:
    // A slot in the table of the scope it is made in (see ObjectTable::Scope).
    Object() : slot_(ObjectTable::AcquireInScope(this)) {}
    explicit Object(ObjectTable& table) : slot_(table.Acquire(this)) {}
    // A copy is a new object: it takes a slot of its own and never shares the original's identity.
    Object(const Object&) : slot_(ObjectTable::AcquireInScope(this)) {}
    Object& operator=(const Object&) { return *this; }
    // Frees the slot when the object is really deleted (end of the frame it was destroyed in), so
    // every handle to it reads null from then on.
    virtual ~Object() { ObjectTable::Release(slot_); }

    // A handle to this object, for owners of tweens, routines and callbacks (defined in Ref.hpp).
    Ref<Object> identity() const;
    // True from the moment Destroy was called; the object still exists until the frame ends.
    bool IsDestroyPending() const { return destroyPending_; }

private:
    template <class T>
    friend class Ref;
    std::uint32_t slot_;

protected:
    friend class World;
    // Sits in the tail after the slot, so an Object is two words.
    bool destroyPending_ = false;
};

}  // namespace platform
