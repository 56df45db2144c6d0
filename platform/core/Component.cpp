/*
 * Forwards a component's storage calls to ComponentPool and its lifecycle switches to the World,
 * reached through the owning object.
 */
#include "platform/core/Component.hpp"

#include "platform/core/ComponentPool.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace platform {

void* Component::operator new(std::size_t size, ComponentPool& pool) {
    return pool.Allocate(size);
}
void Component::operator delete(void* p, ComponentPool& pool) noexcept {
    pool.Abandon(p);
}
void Component::operator delete(void* p, std::size_t size) noexcept {
    // The destructor is virtual, so size is the concrete type's, which Free needs to tell slab
    // slots from malloc blocks.
    ComponentPool::Free(p, size);
}

Component::~Component() {
    if (connected_) owner_->world().DisconnectComponent(*this);
}

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an owner, or on an inactive object, only the flag changes and the World is not told.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (on)
        world().EnableComponent(*this);
    else
        world().DisableComponent(*this);
}

void Component::Invoke(float seconds, std::function<void()> fn) {
    world().Invoke(*this, seconds, std::move(fn));
}

}  // namespace platform
