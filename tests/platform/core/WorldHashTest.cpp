// The world hash: the well-known FNV-1a figure on a byte-order-free feed, equal for equal worlds, and
// a change to any covered piece of state (one ulp of a transform, one flag, the clock, a routine, the
// structure) shows in it; objects left out (with their subtrees) read as if they never existed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>

#include "platform/core/GameObject.hpp"
#include "platform/core/Hasher.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "platform/core/WorldHash.hpp"
#include "tests/support/Recorder.hpp"

using platform::GameObject;
using platform::Hasher;
using platform::World;
using platform::WorldHash;
using testing_support::Recorder;

namespace {

float NextUp(float v) {
    return std::nextafter(v, std::numeric_limits<float>::infinity());
}

// Published FNV-1a 64 figures: the hash is the standard one, so any machine can recompute it.
TEST(Hasher, GivesTheStandardFnv1aFiguresAndFeedsNumbersLeastSignificantByteFirst) {
    EXPECT_EQ(Hasher{}.value(), 0xcbf29ce484222325ull);
    Hasher a;
    a.Byte('a');
    EXPECT_EQ(a.value(), 0xaf63dc4c8601ec8cull);
    Hasher word;
    word.Add(std::uint32_t{0x64636261});  // "abcd" in memory on a little-endian machine
    Hasher bytes;
    for (const char c : std::string("abcd")) bytes.Byte(static_cast<std::uint8_t>(c));
    EXPECT_EQ(word.value(), bytes.value());
    // Exact bits: the two zeros differ, and strings carry their length.
    Hasher zero, minusZero;
    zero.Add(0.0f);
    minusZero.Add(-0.0f);
    EXPECT_NE(zero.value(), minusZero.value());
    Hasher split1, split2;
    split1.Add("ab");
    split1.Add("c");
    split2.Add("a");
    split2.Add("bc");
    EXPECT_NE(split1.value(), split2.value());
}

// Scene "S": A with children B (a Recorder, one routine) and C; scene "T": D.
struct Small {
    World world;
    GameObject* a;
    GameObject* b;
    GameObject* c;
    Recorder* r;

    Small() {
        platform::Scene* s = world.CreateScene("S");
        a = s->CreateRoot("A");
        b = world.CreateObject("B", a);
        c = world.CreateObject("C", a);
        r = b->AddComponent<Recorder>();
        a->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        c->transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
        r->Invoke(0.5f, [] {});
        world.CreateScene("T")->CreateRoot("D");
        world.Step(0.1f);
    }
};

TEST(WorldHash, EqualWorldsGiveEqualFiguresAndReadingChangesNothing) {
    Small one, two;
    EXPECT_EQ(WorldHash(one.world), WorldHash(two.world));
    EXPECT_EQ(WorldHash(one.world), WorldHash(one.world));
    // Stepping both the same way keeps them equal; the routine fires in both.
    for (int i = 0; i < 6; ++i) {
        one.world.Step(0.1f);
        two.world.Step(0.1f);
    }
    EXPECT_EQ(one.world.routines().pending(), 0u);
    EXPECT_EQ(WorldHash(one.world), WorldHash(two.world));
}

struct ChangeCase {
    const char* name;
    std::function<void(Small&)> change;
};

const ChangeCase kChanges[] = {
    {"position x one ulp",
     [](Small& w) {
         glm::vec3 p = w.b->transform().localPosition();
         p.x = NextUp(p.x);
         w.b->transform().SetLocalPosition(p);
     }},
    {"rotation w one ulp",
     [](Small& w) {
         glm::quat q = w.c->transform().localRotation();
         q.w = NextUp(q.w);
         w.c->transform().SetLocalRotation(q);
     }},
    {"scale z one ulp",
     [](Small& w) {
         glm::vec3 s = w.a->transform().localScale();
         s.z = NextUp(s.z);
         w.a->transform().SetLocalScale(s);
     }},
    {"position zero to minus zero",
     [](Small& w) {
         glm::vec3 p = w.b->transform().localPosition();
         p.y = -0.0f;
         w.b->transform().SetLocalPosition(p);
     }},
    {"active flag off", [](Small& w) { w.c->SetActive(false); }},
    {"component disabled", [](Small& w) { w.r->SetEnabled(false); }},
    {"component added", [](Small& w) { w.c->AddComponent<Recorder>(); }},
    {"object renamed", [](Small& w) { w.c->SetName("C2"); }},
    {"siblings swapped", [](Small& w) { w.c->SetAsFirstSibling(); }},
    {"object moved to another parent", [](Small& w) { w.c->SetParent(w.b); }},
    {"object created", [](Small& w) { w.world.CreateObject("E", w.c); }},
    {"routine started", [](Small& w) { w.r->Invoke(2.0f, [] {}); }},
    {"component destroyed",
     [](Small& w) {
         w.world.Destroy(w.r);
         w.world.EndFrame();
     }},
    {"scene added", [](Small& w) { w.world.CreateScene("U"); }},
    {"one more frame, nothing else", [](Small& w) { w.world.Step(0.0f); }},
    {"one frame of another length", [](Small& w) { w.world.Step(NextUp(0.1f)); }},
};

TEST(WorldHash, SeesEveryCoveredChange) {
    const std::uint64_t base = WorldHash(Small{}.world);
    for (const ChangeCase& k : kChanges) {
        Small w;
        ASSERT_EQ(WorldHash(w.world), base) << k.name;
        k.change(w);
        EXPECT_NE(WorldHash(w.world), base) << k.name;
    }
}

struct Effect : platform::Component {
    int particles = 0;
};

TEST(WorldHash, CarriersOfAPickedTypeCountAsAbsentAndComponentsCanAddTheirOwnState) {
    Small with, without;
    GameObject* fx = with.world.CreateObject("Fx", with.a);
    auto* effect = fx->AddComponent<Effect>();
    with.world.CreateObject("Spark", fx);
    const platform::WorldHashOptions skipEffects{
        .leaveOutCarriersOf = [](const std::type_info& t) { return t == typeid(Effect); }};
    EXPECT_NE(WorldHash(with.world), WorldHash(without.world));
    EXPECT_EQ(WorldHash(with.world, skipEffects), WorldHash(without.world));
    const platform::WorldHashOptions particles{.component = [](const platform::Component& c, Hasher& h) {
        if (const auto* e = dynamic_cast<const Effect*>(&c)) h.Add(e->particles);
    }};
    const std::uint64_t before = WorldHash(with.world, particles);
    effect->particles = 1;
    EXPECT_NE(WorldHash(with.world, particles), before);
    EXPECT_EQ(WorldHash(with.world), WorldHash(with.world, {}));
    EXPECT_EQ(WorldHash(with.world, skipEffects), WorldHash(without.world));
}

}  // namespace
