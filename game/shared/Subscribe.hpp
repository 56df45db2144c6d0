// Game events as component links: inside its Connect hook a component writes
// `Subscribe<&Target::StopMotion>(links, hub->OnLevelFailed, this)` once, and the world unsubscribes it
// when it stops being live; an event destroyed first is left alone.
#pragma once

#include "game/shared/GameEvent.hpp"
#include "platform/core/Connections.hpp"

namespace game {

namespace detail {
template <auto Op, class C, class... Args>
void Unsubscribe(platform::Object* event, void* subscriber) {
    static_cast<GameEvent<Args...>*>(event)->template Unsubscribe<Op>(static_cast<C*>(subscriber));
}
}  // namespace detail

// Appends (subscriber, Op) to `event` now and records the matching unsubscribe in `links`.
template <auto Op, class C, class... Args>
void Subscribe(platform::Connections& links, GameEvent<Args...>& event, C* subscriber) {
    event.template Subscribe<Op>(subscriber);
    links.Add(event, subscriber, &detail::Unsubscribe<Op, C, Args...>);
}

}  // namespace game
