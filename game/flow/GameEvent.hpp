// A game event: an ordered list of handlers, each identified by (object, operation).
// The list is immutable; subscribing builds a new one and installs it with a compare-and-swap, so a
// raise walks the snapshot taken when it began: handlers added meanwhile wait for the next raise,
// handlers removed meanwhile still run in this one. Every event starts with one empty handler.
#pragma once

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace game {

template <class... Args>
class GameEvent {
public:
    GameEvent() : list_(std::make_shared<const List>(List{Handler{}})) {}
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    // Appends (object, operation); the same pair twice runs twice.
    template <class C>
    void Subscribe(C* object, void (C::*op)(Args...)) {
        Handler h = MakeHandler(object, op);
        Update([&](List& l) {
            l.push_back(h);
            return true;
        });
    }

    // Removes the last entry equal to (object, operation); nothing when there is none.
    template <class C>
    void Unsubscribe(C* object, void (C::*op)(Args...)) {
        const Handler key = MakeHandler(object, op);
        Update([&](List& l) {
            for (auto it = l.rbegin(); it != l.rend(); ++it)
                if (it->SameAs(key)) {
                    l.erase(std::next(it).base());
                    return true;
                }
            return false;
        });
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = list_.load(std::memory_order_acquire);
        for (const Handler& h : *snapshot) h.call(args...);
    }

    std::size_t handlerCount() const { return list_.load()->size(); }

private:
    using OpKey = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Handler {
        const void* object = nullptr;
        std::type_index type = typeid(void);
        OpKey op{};
        std::function<void(Args...)> call = [](Args...) {};

        bool SameAs(const Handler& o) const { return object == o.object && type == o.type && op == o.op; }
    };
    using List = std::vector<Handler>;

    template <class C>
    static Handler MakeHandler(C* object, void (C::*op)(Args...)) {
        static_assert(sizeof(op) <= sizeof(OpKey), "member pointers are two words on this ABI");
        Handler h;
        h.object = object;
        h.type = typeid(C);
        std::memcpy(h.op.data(), &op, sizeof(op));
        h.call = [object, op](Args... a) { (object->*op)(a...); };
        return h;
    }

    // Copy, change, swap in; retried when another change came in between.
    template <class Change>
    void Update(Change change) {
        std::shared_ptr<const List> current = list_.load(std::memory_order_acquire);
        for (;;) {
            auto next = std::make_shared<List>(*current);
            if (!change(*next)) return;
            std::shared_ptr<const List> desired = std::move(next);
            if (list_.compare_exchange_weak(current, desired, std::memory_order_acq_rel)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace game
