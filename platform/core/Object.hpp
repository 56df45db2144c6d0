// Base of everything a scene owns (objects and components): a lifetime token that handles watch,
// and the deferred-destroy mark. Main thread only.
#pragma once

#include <memory>

namespace platform {

class Object {
public:
    Object() = default;
    // A copy is a new object: it never shares the original's lifetime.
    Object(const Object&) : life_(std::make_shared<const bool>(true)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    // Expires when the object is really deleted (end of the frame it was destroyed in).
    std::weak_ptr<const void> LifeToken() const { return life_; }
    // True from the moment Destroy was called; the object still exists until the frame ends.
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    friend class World;
    bool destroyPending_ = false;

private:
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

}  // namespace platform
