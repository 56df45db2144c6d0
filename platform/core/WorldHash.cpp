#include "platform/core/WorldHash.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <typeinfo>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace platform {

namespace {

// One walk over the world. Lists of objects are written as a mark before each object kept and a mark
// after the last, so an object left out reads as if it never existed. Debug builds run this every
// frame in the determinism tests, so it stays free of allocations and lookups by name.
class Walk {
public:
    Walk(Hasher& h, const WorldHashOptions& options) : h_(h), options_(options) {}

    void Time(const platform::Time& t) {
        h_.Add(t.time);
        h_.Add(t.deltaTime);
        h_.Add(t.frameCount);
    }

    void Scene(const platform::Scene& s) {
        h_.Add(s.name());
        for (std::size_t i = 0; i < s.rootCount(); ++i) Object(*s.GetRoot(i));
        h_.Add(std::uint8_t{0});
    }

private:
    void Object(const GameObject& o) {
        for (std::size_t i = 0; i < o.componentCount(); ++i)
            if (Type(*o.GetComponentAt(i)).leavesOut) return;
        h_.Add(std::uint8_t{1});
        h_.Add(o.name());
        h_.Add(o.activeSelf());
        Transform(o.transform());
        h_.Add(static_cast<std::uint64_t>(o.componentCount()));
        for (std::size_t i = 0; i < o.componentCount(); ++i) Component(*o.GetComponentAt(i));
        for (std::size_t i = 0; i < o.childCount(); ++i) Object(*o.GetChild(i));
        h_.Add(std::uint8_t{0});
    }

    void Transform(const platform::Transform& t) {
        const glm::vec3& p = t.localPosition();
        const glm::quat& r = t.localRotation();
        const glm::vec3& s = t.localScale();
        for (const float v : {p.x, p.y, p.z, r.w, r.x, r.y, r.z, s.x, s.y, s.z}) h_.Add(v);
    }

    void Component(const platform::Component& c) {
        h_.Add(Type(c).nameKey);
        h_.Add(c.enabled());
        h_.Add(c.isActiveAndEnabled());
        if (options_.component) options_.component(c, h_);
    }

    // What the walk needs of a component type: its mangled name as its own hash (the Itanium ABI both
    // our compilers follow spells it the same in every build) and whether it takes its object out. Worked out
    // once per type and kept in a small direct-mapped table, so the walk does no lookups by name.
    struct TypeInfo {
        const std::type_info* type = nullptr;
        std::uint64_t nameKey = 0;
        bool leavesOut = false;
    };

    const TypeInfo& Type(const platform::Component& c) {
        const std::type_info* type = &typeid(c);
        TypeInfo& slot = types_[(reinterpret_cast<std::uintptr_t>(type) >> 3) % types_.size()];
        if (slot.type != type) {
            Hasher name;
            name.Add(std::string_view(type->name()));
            slot = {type, name.value(), options_.leaveOutCarriersOf && options_.leaveOutCarriersOf(*type)};
        }
        return slot;
    }

    Hasher& h_;
    const WorldHashOptions& options_;
    std::array<TypeInfo, 256> types_{};
};

}  // namespace

void HashWorld(const World& world, Hasher& h, const WorldHashOptions& options) {
    Walk walk(h, options);
    walk.Time(world.time());
    walk.Scene(world.persistentScene());
    h.Add(static_cast<std::uint64_t>(world.sceneCount()));
    for (int i = 0; i < world.sceneCount(); ++i) walk.Scene(*world.GetScene(i));
    world.routines().HashState(h);
}

std::uint64_t WorldHash(const World& world, const WorldHashOptions& options) {
    Hasher h;
    HashWorld(world, h, options);
    return h.value();
}

}  // namespace platform
