// Links made by a component's Connect hook, through the frame loop: held exactly while the component is
// live, whichever edge ends the live span, and left alone once their target has gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Connections.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

using platform::GameObject;
using platform::World;

namespace {

constexpr float kDt = 1.0f / 64.0f;

// Something outside the component that counts who is linked to it; the count outlives it.
struct Board {
    explicit Board(int& count) : connected(&count) {}
    int* connected;
    static void Cut(void* board, std::uintptr_t) { --*static_cast<Board*>(board)->connected; }
};

class Linked : public platform::Component {
public:
    std::weak_ptr<Board> board;
    int enables = 0, disables = 0;
    // Optional hooks a test sets to act from inside a lifecycle call.
    std::function<void(Linked&)> onEnable, onDisable;

protected:
    void Connect(platform::Connections& links) override {
        const std::shared_ptr<Board> b = board.lock();
        ++*b->connected;
        links.Add(platform::Subscription(b, 0, &Board::Cut));
    }
    void OnEnable() override {
        ++enables;
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override {
        ++disables;
        if (onDisable) onDisable(*this);
    }
};

// A parent, its child object and a Linked component on the child, live after one frame.
struct Rig {
    int connected = 0;
    std::shared_ptr<Board> board = std::make_shared<Board>(connected);
    World world;
    GameObject* parent = world.CreateScene("S")->CreateRoot("Parent");
    GameObject* object = world.CreateObject("Object", parent);
    platform::Ref<Linked> linked;

    Rig() {
        // Added to an inactive object so the board is set before the first Connect.
        object->SetActive(false);
        Linked* l = object->AddComponent<Linked>();
        l->board = board;
        linked = l;
        object->SetActive(true);
        world.Step(kDt);
    }
    // Linked exactly once while live, not at all otherwise.
    int Expected() const { return linked && linked->isActiveAndEnabled() ? 1 : 0; }
};

// One change to the rig; each case is a list of them, with a frame after each.
using Act = void (*)(Rig&);
const Act kCompOff = [](Rig& r) { r.linked->SetEnabled(false); };
const Act kCompOn = [](Rig& r) { r.linked->SetEnabled(true); };
const Act kObjOff = [](Rig& r) { r.object->SetActive(false); };
const Act kObjOn = [](Rig& r) { r.object->SetActive(true); };
const Act kParentOff = [](Rig& r) { r.parent->SetActive(false); };
const Act kParentOn = [](Rig& r) { r.parent->SetActive(true); };
const Act kDestroyComp = [](Rig& r) { r.world.Destroy(r.linked.Get()); };
const Act kDestroyObj = [](Rig& r) { r.world.Destroy(r.object); };
const Act kDestroyParent = [](Rig& r) { r.world.Destroy(r.parent); };

TEST(Connections, HeldExactlyWhileLiveWhicheverEdgeEndsIt) {
    struct Case {
        const char* name;
        std::vector<Act> acts;
    };
    const Case cases[] = {
        {"component off and on twice", {kCompOff, kCompOn, kCompOff, kCompOn}},
        {"object off and on", {kObjOff, kObjOn}},
        {"parent off and on", {kParentOff, kParentOn}},
        {"component switched while its object is off", {kObjOff, kCompOff, kObjOn, kCompOn}},
        {"object and parent off, back in reverse", {kObjOff, kParentOff, kObjOn, kParentOn}},
        {"live component destroyed", {kDestroyComp}},
        {"disabled component destroyed", {kCompOff, kDestroyComp}},
        {"live object destroyed", {kDestroyObj}},
        {"inactive object destroyed", {kObjOff, kDestroyObj}},
        {"parent destroyed", {kDestroyParent}},
    };
    for (const Case& c : cases) {
        Rig r;
        ASSERT_EQ(r.connected, 1) << c.name;
        for (std::size_t i = 0; i < c.acts.size(); ++i) {
            c.acts[i](r);
            r.world.Step(kDt);
            EXPECT_EQ(r.connected, r.Expected()) << c.name << ", after step " << i;
        }
    }
}

// A component that switches itself inside its own lifecycle ends up with the links of its last state.
TEST(Connections, SwitchingItselfInsideItsOwnCallsKeepsTheLastState) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> arm;
        bool turnOn;  // the edge that sets it going: on (from off) or off (from on)
    };
    const Case cases[] = {
        {"off again inside OnEnable",
         [](Rig& r) { r.linked->onEnable = [](Linked& l) { l.SetEnabled(false); }; }, true},
        {"on again inside OnDisable",
         [](Rig& r) { r.linked->onDisable = [](Linked& l) { l.SetEnabled(true); }; }, false},
    };
    for (const Case& c : cases) {
        Rig r;
        if (c.turnOn) r.linked->SetEnabled(false);
        c.arm(r);
        r.linked->SetEnabled(c.turnOn);
        r.world.Step(kDt);
        EXPECT_EQ(r.connected, r.Expected()) << c.name;
        EXPECT_EQ(r.linked->isActiveAndEnabled(), !c.turnOn) << c.name;
        EXPECT_EQ(r.linked->enables - r.linked->disables, r.Expected())
            << c.name << ": OnEnable/OnDisable pairing";
    }
}

TEST(Connections, ALinkWhoseTargetWentFirstIsNotCut) {
    Rig r;
    r.board.reset();  // the target is gone; its side of the link went with it
    r.linked->SetEnabled(false);
    EXPECT_EQ(r.connected, 1) << "the cut reached a target that no longer exists";
}

}  // namespace
