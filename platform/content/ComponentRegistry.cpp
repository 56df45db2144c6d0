/*
 * Keeps the component types by name and by C++ type, and makes components from them. Register
 * fills one list and two indexes that point into it; lookups, creation and naming read those
 * indexes.
 */
#include "platform/content/ComponentRegistry.hpp"

#include <algorithm>
#include <cassert>

#include "platform/core/World.hpp"

namespace platform {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(std::string name, std::type_index type, Factory factory) {
    if (const Type* known = Find(name)) {
        assert(known->type == type && "two component types registered under one name");
        return;
    }
    // The entry is stored first because both indexes hold its address. A type registered under a
    // second name is found by either, but NameOf keeps giving the first, since emplace leaves an
    // existing key alone.
    const Type& t = types_.emplace_back(Type{std::move(name), type, std::move(factory)});
    byName_.emplace(t.name, &t);
    byType_.emplace(type, &t);
}

const ComponentRegistry::Type* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentRegistry::Type* ComponentRegistry::TypeOf(const Component& c) const {
    // typeid gives the exact dynamic type, so an unregistered subclass of a registered type is not
    // found.
    auto it = byType_.find(std::type_index(typeid(c)));
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name, World& world) const {
    const Type* t = Find(name);
    return t ? Create(*t, world) : nullptr;
}

std::unique_ptr<Component> ComponentRegistry::Create(const Type& type, World& world) const {
    // Must outlive the factory call, so the component is constructed with this world's object
    // table in scope.
    const ObjectTable::Scope scope(world.objects());
    return type.factory(world.componentPool());
}

bool ComponentRegistry::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

std::string_view ComponentRegistry::NameOf(const Component& c) const {
    const Type* t = TypeOf(c);
    return t ? std::string_view(t->name) : std::string_view{};
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& t : types_) names.push_back(t.name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
