// The component types scene files may name, filled by each room's Register (platform/content/Registry.hpp).
// Process-wide because types are; everything that holds state lives in a World.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.hpp"

namespace platform {

class ComponentPool;
class World;

class ComponentRegistry {
public:
    // Makes a component of one type in the given pool (its world's).
    using Factory = std::function<std::unique_ptr<Component>(ComponentPool&)>;
    // One registered type; found once, it makes any number of components without another lookup.
    struct Type {
        std::string name;
        std::type_index type;
        Factory factory;
    };

    static ComponentRegistry& Get();

    // A name already registered for the same type stays as it was; for another type it is a programming
    // error (two rooms claiming one scene name).
    void Register(std::string name, std::type_index type, Factory factory);
    // A new component of the named type, drawn from `world`'s pool; nullptr for an unknown name.
    std::unique_ptr<Component> Create(std::string_view name, World& world) const;
    std::unique_ptr<Component> Create(const Type& type, World& world) const;
    bool Has(std::string_view name) const;
    // The registered type by name, or of a component's dynamic type; nullptr when never registered.
    const Type* Find(std::string_view name) const;
    const Type* TypeOf(const Component& c) const;
    // Registered name of a component's dynamic type; empty when the type was never registered.
    std::string_view NameOf(const Component& c) const;
    std::vector<std::string> Names() const;

private:
    // Names are looked up from string views without making a string of them.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // A deque, so the Type pointers handed out stay put while types register.
    std::deque<Type> types_;
    // Scenes create thousands of components: look names and types up by hash, not by walking the list.
    std::unordered_map<std::string, const Type*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, const Type*> byType_;
};

// What scene files call this component's type; empty when the type was never registered.
inline std::string_view TypeNameOf(const Component& c) {
    return ComponentRegistry::Get().NameOf(c);
}

}  // namespace platform
