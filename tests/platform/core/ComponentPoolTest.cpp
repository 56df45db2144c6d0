// Each world draws its components from its own pool: a freed slot goes back to the world it came from,
// and a world's slabs are reused rather than grown while components come and go.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace {

// Large enough that a thousand of them fill several slabs.
class Probe : public platform::Component {
public:
    char payload[200] = {};
};

TEST(ComponentPool, AFreedSlotGoesBackToTheWorldItCameFrom) {
    platform::World a;
    platform::World b;
    auto* inA = a.CreateScene("S")->CreateRoot("O");
    auto* inB = b.CreateScene("S")->CreateRoot("O");
    const void* freed = inA->AddComponent<Probe>();
    a.Destroy(inA->GetComponent<Probe>());
    a.Step(0.016f);
    ASSERT_EQ(inA->componentCount(), 0u);
    EXPECT_NE(static_cast<const void*>(inB->AddComponent<Probe>()), freed) << "b drew from a's pool";
    EXPECT_EQ(static_cast<const void*>(inA->AddComponent<Probe>()), freed) << "a did not reuse its own slot";
}

TEST(ComponentPool, SlabsAreReusedWhileComponentsComeAndGo) {
    platform::World world;
    auto* scene = world.CreateScene("S");
    auto fill = [&] {
        std::vector<platform::GameObject*> objects;
        for (int i = 0; i < 1000; ++i) {
            objects.push_back(scene->CreateRoot("O"));
            objects.back()->AddComponent<Probe>();
        }
        return objects;
    };
    for (auto* o : fill()) world.Destroy(o);
    world.Step(0.016f);
    const std::size_t slabs = world.componentPool().slabCount();
    EXPECT_GT(slabs, 1u);
    for (auto* o : fill()) world.Destroy(o);
    world.Step(0.016f);
    EXPECT_EQ(world.componentPool().slabCount(), slabs);
}

}  // namespace
