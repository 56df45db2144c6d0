// What a room hands to the content registries: the component types scene files may name and the
// operations scene bindings may call. Each room with such types has one `Register(Registry&)` listing
// them; the program calls the rooms' in order once, before its first world (app/RegisterTypes). The
// registries are process-wide because types are; register from one thread, before other threads read.
#pragma once

#include <typeinfo>

#include "platform/content/Binding.hpp"
#include "platform/content/ComponentRegistry.hpp"

namespace platform {

class Registry {
public:
    // Scene files may name T as `name`. Registering the same name and type again changes nothing.
    template <class T>
    Registry& Component(const char* name) {
        ComponentRegistry::Get().Register(name, typeid(T), [](ComponentPool& pool) {
            std::unique_ptr<T> c(new (pool) T());
            ::platform::Component::DescribeCallbacks<T>(*c);
            return c;
        });
        return *this;
    }

    // Scene bindings may call `member` (a public member function of a component type taking nothing or
    // one bool, int, float or string) as `name`: r.Operation("Fire", &PlayerController::Fire).
    template <class M>
    Registry& Operation(const char* name, M member) {
        OperationRegistry::Get().Add(detail::OperationOf(name, member));
        return *this;
    }
};

}  // namespace platform
