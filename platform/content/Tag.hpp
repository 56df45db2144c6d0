// Object tags: a component that names what its object is ("Player"), and the world's index of live
// tagged objects, so a component finds one without walking every scene. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace platform {

class GameObject;
class World;

class Tag : public Component {
public:
    std::string tag;

    void Fields(FieldVisitor& v) override;

    // Whether `object` carries a live Tag named `name`.
    static bool Has(const GameObject& object, std::string_view name);
    // The first live object tagged `name`, in the order the tags went live; nullptr when none.
    static GameObject* FindWithTag(World& world, std::string_view name);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
