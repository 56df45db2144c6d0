// What the targets do with designer tween components: restart, pause or end every one of them on an
// object, or on the active objects of a subtree.
#pragma once

#include <vector>

namespace platform {
class GameObject;
class TweenAnimation;
}  // namespace platform

namespace game {

// Tween components on the object itself (whatever its activation).
std::vector<platform::TweenAnimation*> TweensOn(const platform::GameObject& object);
// Tween components on the active objects of the subtree, the root included (none when it is inactive).
std::vector<platform::TweenAnimation*> ActiveTweensUnder(const platform::GameObject& root);

// From the beginning, start delay played again.
void RestartAll(const std::vector<platform::TweenAnimation*>& tweens);
// Where they stand: neither rewound nor ended.
void PauseAll(const std::vector<platform::TweenAnimation*>& tweens);

}  // namespace game
