// The component types scene files may name. Each type registers once, in its own source file:
//   RL_COMPONENT(LoadingPanel);
// Process-wide because types are; everything that holds state lives in a World.
#pragma once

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

    static ComponentRegistry& Get();

    void Register(std::string name, std::type_index type, Factory factory);
    // A new component of the named type, drawn from `world`'s pool; nullptr for an unknown name.
    std::unique_ptr<Component> Create(std::string_view name, World& world) const;
    bool Has(std::string_view name) const;
    // Registered name of a component's dynamic type; empty when the type was never registered.
    std::string_view NameOf(const Component& c) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::string name;
        std::type_index type;
        Factory factory;
    };
    const Entry* FindByName(std::string_view name) const;
    std::vector<Entry> entries_;
    // Scenes create thousands of components: look names and types up by hash, not by walking the list.
    std::unordered_map<std::string, std::size_t> byName_;
    std::unordered_map<std::type_index, std::size_t> byType_;
};

// What scene files call this component's type; empty when the type was never registered.
inline std::string_view TypeNameOf(const Component& c) {
    return ComponentRegistry::Get().NameOf(c);
}

namespace detail {
template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        ComponentRegistry::Get().Register(name, typeid(T), [](ComponentPool& pool) {
            std::unique_ptr<T> c(new (pool) T());
            Component::DescribeCallbacks<T>(*c);
            return c;
        });
    }
};
}  // namespace detail

}  // namespace platform

#define RL_COMPONENT_CONCAT2(a, b) a##b
#define RL_COMPONENT_CONCAT(a, b) RL_COMPONENT_CONCAT2(a, b)
// Registers component type T under its own name. Use at namespace scope in T's source file.
#define RL_COMPONENT(T) \
    static const ::platform::detail::ComponentRegistrar<T> RL_COMPONENT_CONCAT(rlRegistrar_, __LINE__)(#T)
