/*
 * Passes a colour or an alpha to the components that can show it. Both functions try Tintable
 * before Fadeable, so a component that is both is set once, through its colour; components that
 * are neither are left alone.
 */
#include "platform/anim/ColorTargets.hpp"

#include "platform/core/Fadeable.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/tween/Tintable.hpp"

namespace platform {

void SetColorOn(GameObject& object, const glm::vec4& rgba) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component* c = object.GetComponentAt(i);
        if (auto* tint = ComponentCast<Tintable>(c))
            tint->SetTweenColor(rgba);
        else if (auto* fade = ComponentCast<Fadeable>(c))
            fade->SetAlpha(rgba.a);
    }
}

void SetAlphaUnder(GameObject& object, float alpha) {
    object.ForEachInChildren<Component>(true, [alpha](Component& c) {
        if (auto* tint = ComponentCast<Tintable>(&c)) {
            // Read afresh on each call, so an RGB change made during a fade is kept.
            glm::vec4 rgba = tint->TweenColor();
            rgba.a = alpha;
            tint->SetTweenColor(rgba);
        } else if (auto* fade = ComponentCast<Fadeable>(&c)) {
            fade->SetAlpha(alpha);
        }
    });
}

}  // namespace platform
