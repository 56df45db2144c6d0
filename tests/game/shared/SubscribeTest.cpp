// Game events held as component links in a running world: a subscriber hears an event once per live
// span, in the order the spans began, never after it is destroyed, and lets go safely of an event that
// went before it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/shared/GameEvent.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

using platform::GameObject;
using platform::World;
using Log = std::vector<std::string>;

namespace {

constexpr float kDt = 1.0f / 64.0f;

// Stands in for the hub: an event owned by a component that dies with its scene.
class Source : public platform::Component {
public:
    game::GameEvent<int> OnPing;
};

class Listener : public platform::Component {
public:
    platform::Ref<Source> source;  // looked up on every enable, like the hub's Instance
    Log* log = nullptr;
    std::string tag;
    bool twice = false;            // subscribes the same pair twice
    std::function<void()> onPing;  // acts from inside the dispatch

    void Ping(int v) {
        log->push_back(tag + "." + std::to_string(v));
        if (onPing) onPing();
    }

protected:
    void Connect(platform::Connections& links) override {
        Source* s = source.Get();
        if (!s) return;
        game::Subscribe<&Listener::Ping>(links, s->OnPing, this);
        if (twice) game::Subscribe<&Listener::Ping>(links, s->OnPing, this);
    }
};

struct SubscribeTest : ::testing::Test {
    World world;
    Log log;
    Source* source = nullptr;

    void SetUp() override {
        source = world.CreateScene("Hub")->CreateRoot("Hub")->AddComponent<Source>();
        world.CreateScene("Level");
    }
    // A listener on its own object under `parent` (a root of the level scene when null), live at once.
    Listener* AddListener(const char* tag, GameObject* parent = nullptr, bool twice = false) {
        GameObject* o = parent ? world.CreateObject(tag, parent) : world.FindScene("Level")->CreateRoot(tag);
        o->SetActive(false);  // fields first, so the first Connect sees them
        auto* l = o->AddComponent<Listener>();
        l->source = source;
        l->log = &log;
        l->tag = tag;
        l->twice = twice;
        o->SetActive(true);
        return l;
    }
    Log Raise(int v) {
        source->OnPing.Raise(v);
        return std::exchange(log, {});
    }
};

TEST_F(SubscribeTest, EachLiveSpanHearsOnce) {
    GameObject* parent = world.FindScene("Level")->CreateRoot("Parent");
    Listener* l = AddListener("x", parent);
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"component", [&](bool on) { l->SetEnabled(on); }},
        {"object", [&](bool on) { l->gameObject().SetActive(on); }},
        {"parent", [&](bool on) { parent->SetActive(on); }},
    };
    for (const Case& c : cases) {
        c.set(false);
        world.Step(kDt);
        EXPECT_EQ(Raise(1), Log{}) << c.name << " off";
        c.set(true);
        world.Step(kDt);
        EXPECT_EQ(Raise(2), Log{"x.2"}) << c.name << " back on";
        EXPECT_EQ(source->OnPing.handlerCount(), 2u) << c.name;  // the empty handler and x
    }
}

TEST_F(SubscribeTest, KeepsTheHubsOrderDuplicatesAndSnapshot) {
    Listener* a = AddListener("a");
    Listener* b = AddListener("b", nullptr, /*twice=*/true);
    EXPECT_EQ(Raise(1), (Log{"a.1", "b.1", "b.1"}));
    // A listener that comes back joins at the end, as a fresh subscribe does.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(Raise(2), (Log{"b.2", "b.2", "a.2"}));
    // Switched off during a raise: it still runs in that raise, and in none after.
    b->onPing = [&] { a->gameObject().SetActive(false); };
    EXPECT_EQ(Raise(3), (Log{"b.3", "b.3", "a.3"}));
    EXPECT_EQ(Raise(4), (Log{"b.4", "b.4"}));
    // One disable takes both of the pair's entries.
    b->onPing = nullptr;
    b->SetEnabled(false);
    EXPECT_EQ(Raise(5), Log{});
    EXPECT_EQ(source->OnPing.handlerCount(), 1u);
}

TEST_F(SubscribeTest, DestroyedSubscriberIsNeverCalled) {
    struct Case {
        const char* name;
        std::function<void(Listener&)> destroy;
    };
    const Case cases[] = {
        {"component", [&](Listener& l) { world.Destroy(&l); }},
        {"object", [&](Listener& l) { world.Destroy(&l.gameObject()); }},
        {"parent", [&](Listener& l) { world.Destroy(l.gameObject().parent()); }},
    };
    for (const Case& c : cases) {
        platform::Ref<GameObject> parent = world.FindScene("Level")->CreateRoot("Parent");
        platform::Ref<Listener> l = AddListener("x", parent.Get());
        world.Step(kDt);
        c.destroy(*l);
        world.Step(kDt);
        ASSERT_FALSE(l.IsValid()) << c.name;
        EXPECT_EQ(Raise(1), Log{}) << c.name;
        EXPECT_EQ(source->OnPing.handlerCount(), 1u) << c.name;
        world.Destroy(parent.Get());
        world.Step(kDt);
    }
}

// The source's scene goes first; the listener outlives the event and must not reach into it (the
// sanitizer build catches any touch of the dead event), and joins the next source it is given.
TEST_F(SubscribeTest, SubscriberWhoseSourceWentFirstLetsGoSafely) {
    struct Case {
        const char* name;
        std::function<void(Listener&)> end;
    };
    const Case cases[] = {
        {"disabled", [](Listener& l) { l.SetEnabled(false); }},
        {"deactivated", [](Listener& l) { l.gameObject().SetActive(false); }},
        {"destroyed", [&](Listener& l) { world.Destroy(&l.gameObject()); }},
    };
    for (const Case& c : cases) {
        platform::Ref<Listener> l = AddListener(c.name);
        world.UnloadSceneAsync("Hub");
        world.Step(kDt);
        ASSERT_FALSE(l->source.IsValid()) << c.name << ": the source should be gone";
        c.end(*l);
        world.Step(kDt);

        source = world.CreateScene("Hub")->CreateRoot("Hub")->AddComponent<Source>();
        if (l) {
            l->source = source;
            l->SetEnabled(true);
            l->gameObject().SetActive(true);
            EXPECT_EQ(Raise(1), Log{std::string(c.name) + ".1"}) << c.name;
            world.Destroy(&l->gameObject());
        }
        world.Step(kDt);
        EXPECT_EQ(source->OnPing.handlerCount(), 1u) << c.name;
    }
}

}  // namespace
