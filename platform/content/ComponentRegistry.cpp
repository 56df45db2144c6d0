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
    assert(FindByName(name) == nullptr && "component type registered twice");
    byName_.emplace(name, entries_.size());
    byType_.emplace(type, entries_.size());
    entries_.push_back({std::move(name), type, std::move(factory)});
}

const ComponentRegistry::Entry* ComponentRegistry::FindByName(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name, World& world) const {
    const Entry* e = FindByName(name);
    return e ? e->factory(world.componentPool()) : nullptr;
}

bool ComponentRegistry::Has(std::string_view name) const {
    return FindByName(name) != nullptr;
}

std::string_view ComponentRegistry::NameOf(const Component& c) const {
    auto it = byType_.find(std::type_index(typeid(c)));
    return it == byType_.end() ? std::string_view{} : std::string_view(entries_[it->second].name);
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& e : entries_) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
