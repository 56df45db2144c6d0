/*
 * Ties each render component type to the string that content names it by; renaming a string here
 * breaks content that still uses the old one.
 */
#include "platform/render/Register.hpp"

#include "platform/content/Registry.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ModelView.hpp"
#include "platform/render/SkyMaterial.hpp"

namespace platform::render {

void Register(Registry& r) {
    r.Component<Camera>("Camera");
    r.Component<Light>("Light");
    r.Component<MeshRenderer>("MeshRenderer");
    r.Component<ModelView>("ModelView");
    r.Component<SkyMaterial>("SkyMaterial");
}

}  // namespace platform::render
