// A game event: an ordered list of handlers, each identified by (object, operation).
// The list is immutable; subscribing builds a new one and swaps it in under a short lock, so a
// raise walks the snapshot taken when it began: handlers added meanwhile wait for the next raise,
// handlers removed meanwhile still run in this one. Every event starts with one empty handler.
// Handlers name their operation at compile time: `event.Subscribe<&Money::UpdateInGameMoney>(this)`;
// an operation that needs nothing of what the event carries may take no argument.
// A handler holds its subscriber by handle, so one deleted without unsubscribing is skipped, never
// called. Link subscribes and hands back the Subscription that unsubscribes again, which an event
// destroyed first leaves with nothing to undo.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "platform/core/Ref.hpp"
#include "platform/core/Subscription.hpp"

namespace game {

template <class... Args>
class GameEvent : public platform::Object {
public:
    GameEvent() : list_(std::make_shared<const List>(List{Handler{{}, &Nothing}})) {}
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    // Appends (object, operation); the same pair twice runs twice.
    template <auto Op, class C>
    void Subscribe(C* object) {
        const Handler h{object, &Call<Op, C>};
        Update([&](List& l) {
            l.push_back(h);
            return true;
        });
    }

    // Removes the last entry equal to (object, operation); nothing when there is none.
    template <auto Op, class C>
    void Unsubscribe(C* object) {
        const Handler key{object, &Call<Op, C>};
        Update([&](List& l) {
            for (auto it = l.rbegin(); it != l.rend(); ++it)
                if (*it == key) {
                    l.erase(std::next(it).base());
                    return true;
                }
            return false;
        });
    }

    // Subscribe, with the unsubscription held by the returned link.
    template <auto Op, class C>
    platform::Subscription Link(C* object) {
        Subscribe<Op>(object);
        return platform::Subscription(alive_, reinterpret_cast<std::uintptr_t>(object), &Unlink<Op, C>);
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = Snapshot();
        for (const Handler& h : *snapshot)
            if (platform::Object* o = h.object.Get()) h.call(o, args...);
    }

    std::size_t handlerCount() const { return Snapshot()->size(); }

private:
    using Thunk = void (*)(platform::Object*, Args...);

    // One thunk per (class, operation): its address is the operation's identity.
    template <auto Op, class C>
    static void Call(platform::Object* object, Args... args) {
        if constexpr (std::is_invocable_v<decltype(Op), C*, Args...>)
            (static_cast<C*>(object)->*Op)(args...);
        else
            (static_cast<C*>(object)->*Op)();
    }
    static void Nothing(platform::Object*, Args...) {}
    template <auto Op, class C>
    static void Unlink(void* event, std::uintptr_t object) {
        static_cast<GameEvent*>(event)->template Unsubscribe<Op>(reinterpret_cast<C*>(object));
    }

    struct Handler {
        platform::ObjectHandle object;  // empty for the initial handler, which calls nothing
        Thunk call;
        bool operator==(const Handler& o) const { return call == o.call && object == o.object; }
    };
    using List = std::vector<Handler>;

    // The lock is held only to take or swap the pointer, never while handlers run, so a handler may
    // subscribe, unsubscribe or raise again. (A lock rather than std::atomic<std::shared_ptr>, which the
    // web build's C++ library lacks; the standard one takes a lock too.)
    std::shared_ptr<const List> Snapshot() const {
        const std::lock_guard<std::mutex> hold(lock_);
        return list_;
    }

    // Copy, change, swap in.
    template <class Change>
    void Update(Change change) {
        const std::lock_guard<std::mutex> hold(lock_);
        auto next = std::make_shared<List>(*list_);
        if (change(*next)) list_ = std::move(next);
    }

    mutable std::mutex lock_;
    std::shared_ptr<const List> list_;
    // What links watch: it goes with the event. The deleter does nothing; the event is not owned here.
    const std::shared_ptr<void> alive_{this, [](void*) {}};
};

}  // namespace game
