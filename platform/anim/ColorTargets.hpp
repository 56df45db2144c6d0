// Where animation colour lands: components that derive from Tintable take the whole colour; those that
// are only Fadeable (read-only colour, e.g. fragments) take its alpha.
#pragma once

#include <glm/vec4.hpp>

namespace platform {

class GameObject;

// The object's own components.
void SetColorOn(GameObject& object, const glm::vec4& rgba);
// The object's and its descendants' components (inactive ones too), keeping each colour's RGB.
void SetAlphaUnder(GameObject& object, float alpha);

}  // namespace platform
