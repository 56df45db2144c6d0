// Game events as component links: inside its Connect hook a component writes
// `Subscribe<&Target::StopMotion>(links, hub->OnLevelFailed, this)` once, and the world unsubscribes it
// when it stops being live; an event destroyed first is left alone.
#pragma once

#include "game/shared/GameEvent.hpp"
#include "platform/core/Connections.hpp"

namespace game {

// Appends (subscriber, Op) to `event` now and keeps the link that removes it in `links`.
template <auto Op, class C, class... Args>
void Subscribe(platform::Connections& links, GameEvent<Args...>& event, C* subscriber) {
    links.Add(event.template Link<Op>(subscriber));
}

}  // namespace game
