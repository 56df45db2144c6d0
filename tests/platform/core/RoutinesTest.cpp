// Delayed routines: due-time order with ties in start order, ending only with their owner.
#include <gtest/gtest.h>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "tests/support/Recorder.hpp"

using platform::World;
using testing_support::Recorder;

namespace {

TEST(Routines, FireInDueOrderWithTiesInStartOrder) {
    World world;
    auto* r = world.CreateScene("S")->CreateRoot("A")->AddComponent<Recorder>();
    std::vector<std::string> fired;
    r->Invoke(0.5f, [&] { fired.push_back("half-1"); });
    r->Invoke(0.2f, [&] { fired.push_back("fifth"); });
    r->Invoke(0.5f, [&] { fired.push_back("half-2"); });
    r->Invoke(0.0f, [&] {
        fired.push_back("now");
        // Started by a routine: due at once, so it runs in the same pass.
        r->Invoke(0.0f, [&] { fired.push_back("chained"); });
    });
    world.Step(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"now", "chained"}));
    for (int i = 0; i < 5; ++i) world.Step(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"now", "chained", "fifth", "half-1", "half-2"}));
}

TEST(Routines, SurviveDeactivationButEndWithTheirComponent) {
    World world;
    auto* o = world.CreateScene("S")->CreateRoot("A");
    auto* r = o->AddComponent<Recorder>();
    int fired = 0;
    r->Invoke(0.1f, [&] { ++fired; });
    r->Invoke(0.3f, [&] { ++fired; });
    o->SetActive(false);  // switching off does not cancel
    world.Step(0.15f);
    EXPECT_EQ(fired, 1);
    world.Destroy(r);
    world.Step(0.5f);
    EXPECT_EQ(fired, 1);
}

}  // namespace
