/*
 * Collects tween components as plain pointers and applies one action to a whole list. The lists
 * own nothing, so use them before a tween in them is destroyed.
 */
#include "game/shared/DesignerTweens.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/tween/TweenAnimation.hpp"

namespace game {

std::vector<platform::TweenAnimation*> TweensOn(const platform::GameObject& object) {
    std::vector<platform::TweenAnimation*> out;
    // A component that is no tween casts to null, and one already marked for destruction is left
    // out.
    for (std::size_t i = 0; i < object.componentCount(); ++i)
        if (auto* t = platform::ComponentCast<platform::TweenAnimation>(object.GetComponentAt(i));
            t && !t->IsDestroyPending())
            out.push_back(t);
    return out;
}

std::vector<platform::TweenAnimation*> ActiveTweensUnder(const platform::GameObject& root) {
    return root.GetComponentsInChildren<platform::TweenAnimation>(false);
}

void RestartAll(const std::vector<platform::TweenAnimation*>& tweens) {
    for (auto* t : tweens) t->Restart();
}

void PauseAll(const std::vector<platform::TweenAnimation*>& tweens) {
    for (auto* t : tweens) t->Pause();
}

}  // namespace game
