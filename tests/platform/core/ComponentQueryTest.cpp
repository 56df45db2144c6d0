// Component queries by type tag: a component answers to its own type, its bases and the interfaces it
// implements, from the first query on and again from the remembered answer, and to nothing else; a
// component being destroyed is not found; the walks over children answer the same way.
#include <gtest/gtest.h>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace {

using platform::Component;
using platform::ComponentCast;
using platform::GameObject;

struct Speaker {
    virtual ~Speaker() = default;
    virtual int Word() const = 0;
};
struct Shape : Component {};
struct Round : Shape {};
// An interface after the component base, so its pointer sits away from the component's.
struct Loud final : Round, Speaker {
    int Word() const override { return 7; }
};
struct Other : Component {};

struct ComponentQuery : ::testing::Test {
    platform::World world;
    GameObject* o = world.CreateScene("S")->CreateRoot("O");
};

TEST_F(ComponentQuery, AComponentAnswersToItsTypeItsBasesAndItsInterfacesOnly) {
    Loud* loud = o->AddComponent<Loud>();
    Round* round = world.CreateObject("Child", o)->AddComponent<Round>();
    // Twice each: the first answer is learnt, the second read from what was learnt.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(ComponentCast<Loud>(loud), loud);
        EXPECT_EQ(ComponentCast<Round>(loud), static_cast<Round*>(loud));
        EXPECT_EQ(ComponentCast<Shape>(loud), static_cast<Shape*>(loud));
        EXPECT_EQ(ComponentCast<Component>(loud), static_cast<Component*>(loud));
        Speaker* speaker = ComponentCast<Speaker>(loud);
        ASSERT_EQ(speaker, static_cast<Speaker*>(loud));
        EXPECT_EQ(speaker->Word(), 7);
        EXPECT_EQ(ComponentCast<Other>(loud), nullptr);
        EXPECT_EQ(ComponentCast<Loud>(round), nullptr);
        EXPECT_EQ(ComponentCast<Speaker>(round), nullptr);
        EXPECT_EQ(ComponentCast<Shape>(round), static_cast<Shape*>(round));
        const Component* constLoud = loud;
        EXPECT_EQ(ComponentCast<Speaker>(constLoud), static_cast<const Speaker*>(loud));
        EXPECT_EQ(ComponentCast<Other>(static_cast<Component*>(nullptr)), nullptr);

        EXPECT_EQ(o->GetComponent<Speaker>(), static_cast<Speaker*>(loud));
        EXPECT_EQ(o->GetComponent<Other>(), nullptr);
        EXPECT_EQ(o->GetComponentsInChildren<Shape>().size(), 2u);
        EXPECT_EQ(o->GetComponentInChildren<Round>(), static_cast<Round*>(loud));
        int speakers = 0;
        o->ForEachInChildren<Speaker>(false, [&](Speaker& s) { speakers += s.Word(); });
        EXPECT_EQ(speakers, 7);
    }
}

TEST_F(ComponentQuery, AComponentBeingDestroyedIsNotFound) {
    Round* first = o->AddComponent<Round>();
    Round* second = o->AddComponent<Round>();
    world.Destroy(first);
    EXPECT_EQ(o->GetComponent<Shape>(), static_cast<Shape*>(second));
    world.Destroy(second);
    EXPECT_EQ(o->GetComponent<Round>(), nullptr);
}

}  // namespace
