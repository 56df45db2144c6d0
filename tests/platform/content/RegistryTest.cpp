// Registration by call: a room's Register may run again (a test fixture registers its probe for every
// test) without a second entry, and a call bound from a scene keeps working while more types register.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/content/Binding.hpp"
#include "platform/content/Registry.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace registry_test {

class Counter : public platform::Component {
public:
    int fired = 0;
    void Fire() { ++fired; }
};

// Distinct types, each with an operation of its own, to grow the registries.
template <int N>
class Filler : public platform::Component {
public:
    void Poke() {}
};

}  // namespace registry_test

namespace {

using registry_test::Counter;
using registry_test::Filler;

void RegisterCounter() {
    platform::Registry r;
    r.Component<Counter>("RegistryTestCounter");
    r.Operation("Fire", &Counter::Fire);
}

template <int... N>
void RegisterFillers(std::integer_sequence<int, N...>) {
    platform::Registry r;
    (r.Component<Filler<N>>(("RegistryTestFiller" + std::to_string(N)).c_str()), ...);
    (r.Operation("Poke", &Filler<N>::Poke), ...);
}

TEST(Registry, RegisteringAgainKeepsOneTypeAndOneOperation) {
    RegisterCounter();
    RegisterCounter();
    const auto names = platform::ComponentRegistry::Get().Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "RegistryTestCounter"), 1);

    platform::World world;
    world.CreateScene("T");
    auto made = platform::ComponentRegistry::Get().Create("RegistryTestCounter", world);
    ASSERT_NE(made, nullptr);
    const auto offered = platform::OperationRegistry::Get().NamesFor(*made);
    EXPECT_EQ(offered, std::vector<std::string>{"Fire"});
}

TEST(Registry, ABoundCallStillRunsAfterManyMoreTypesRegister) {
    RegisterCounter();
    platform::World world;
    world.CreateScene("T");
    platform::GameObject* o = world.CreateObject("Counter");
    auto* counter = o->AddComponent<Counter>();
    std::string error;
    const platform::BoundCall call = platform::ResolveCall(*o, "Fire", &error);
    ASSERT_TRUE(call) << error;

    RegisterFillers(std::make_integer_sequence<int, 64>{});
    EXPECT_TRUE(call());
    EXPECT_EQ(counter->fired, 1);
}

}  // namespace
