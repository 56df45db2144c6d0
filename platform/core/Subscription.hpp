// One link into something outside its holder (a listener list, a game event), the engine's one way of
// being told: made by that thing's Add or Subscribe, undone when the holder lets it go (its destructor,
// Reset, a move over it, or the world cutting a live component's Connections). The far side keeps a
// shared token the link watches, so a link whose target went first has nothing left to undo and is
// simply dropped. Move-only. Used by the thread running its target's world.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace platform {

class [[nodiscard]] Subscription {
public:
    // Undoes the link in `target`, given the key it was made with.
    using Cut = void (*)(void* target, std::uintptr_t key);

    Subscription() = default;
    Subscription(std::weak_ptr<void> target, std::uintptr_t key, Cut cut)
        : target_(std::move(target)), key_(key), cut_(cut) {}
    Subscription(Subscription&& o) noexcept
        : target_(std::move(o.target_)), key_(o.key_), cut_(std::exchange(o.cut_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            target_ = std::move(o.target_);
            key_ = o.key_;
            cut_ = std::exchange(o.cut_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Undoes the link now, if its target is still there; afterwards the subscription holds nothing.
    void Reset() {
        // Taken out first, so a cut that reaches back here finds nothing left to undo.
        const Cut cut = std::exchange(cut_, nullptr);
        const std::weak_ptr<void> target = std::move(target_);
        if (!cut) return;
        if (const std::shared_ptr<void> alive = target.lock()) cut(alive.get(), key_);
    }
    // Holds a link whose target is still there.
    bool connected() const { return cut_ && !target_.expired(); }
    explicit operator bool() const { return connected(); }

private:
    std::weak_ptr<void> target_;
    std::uintptr_t key_ = 0;
    Cut cut_ = nullptr;
};

}  // namespace platform
