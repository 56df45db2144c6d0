// Where a press goes: a UI button (topmost under the pointer) takes it and the world never sees it; a
// blocking rectangle swallows it; anywhere else it reaches the world's tap listeners. Keys and scripted
// taps follow game time. A tap key presses exactly where a pointer would; a paused engine lets the UI
// take presses while its first world tap only resumes.
#include <functional>
#include <ostream>
#include <vector>

#include "platform/input/Input.hpp"
#include "platform/input/TapInput.hpp"
#include "platform/ui/Button.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

using platform::Button;
using platform::GameObject;
using platform::RectTransform;
using ui_test::AddRect;
using ui_test::Fixed;

namespace {

// Presses and keys are fed to a headless engine, and their effects are counted at a button, at a
// TapInput component and at a listener added straight to the input. One table of arrangements is
// run twice, once with a pointer and once with a tap key. Other tests cover releases, schedules,
// key states and pausing, stepping the engine so that the input is handled before the counts are
// read. The last group switches a listening component off and on or destroys it, and compares what
// it heard with whether it is still live.
constexpr float kDt = 1.0f / 60.0f;
// The button covers the bottom-left 100 x 100 pixels: in window coordinates (top-left origin) that is
// x 0..100, y 860..960 on the 540 x 960 screen.
constexpr glm::vec2 kOnButton{50, 910};
// Outside the button on both axes: 270 is past x 100, and 300 is higher on the screen than y 860.
constexpr glm::vec2 kElsewhere{270, 300};

// A canvas with one button, a world tap input, and counters for where presses went.
struct Rig {
    // Members are built in this order and destroyed in reverse. The world reference needs the
    // engine first, and the subscriptions at the end go before the engine and the counters their
    // listeners write to.
    std::unique_ptr<platform::Engine> engine = ui_test::HeadlessEngine({540, 960});
    platform::World& w = engine->world();
    GameObject* canvas = nullptr;
    GameObject* buttonObject = nullptr;
    Button* button = nullptr;
    platform::TapInput* tapInput = nullptr;
    int clicks = 0, worldTaps = 0, codeTaps = 0;
    platform::Subscription clickCounter, worldTapCounter, codeTapCounter;

    // The listeners capture this, so a Rig has to stay where it was built.
    Rig() {
        w.CreateScene("UI");
        canvas = w.CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        buttonObject = AddRect(w, canvas, "Play", Fixed({0, 0}, {0, 0}, {100, 100}, {0, 0}));
        button = buttonObject->AddComponent<Button>();
        clickCounter = button->AddListener([this] { ++clicks; });
        tapInput = w.CreateObject("Player")->AddComponent<platform::TapInput>();
        worldTapCounter = tapInput->AddListener([this] { ++worldTaps; });
        codeTapCounter = engine->input().AddTapListener([this] { ++codeTaps; });
    }
    // Anchors from (0, 0) to (1, 1) without offsets stretch the panel over the whole canvas. As
    // the newest child it is drawn over the button until its sibling index is changed. With blocks
    // false it is drawn but lets presses through.
    GameObject* FullScreenPanel(const char* name, bool blocks) {
        GameObject* p = AddRect(w, canvas, name, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        p->GetComponent<RectTransform>()->raycastTarget = blocks;
        return p;
    }
    // Press and release both arrive before the single Step, so one frame handles the whole tap.
    void Tap(glm::vec2 at) {
        engine->input().PointerDown(at);
        engine->input().PointerUp(at);
        engine->Step(kDt);
    }
};

// Gives TEST_F bodies the Rig's members by name, with a fresh Rig for each test; the table tests
// build one per row instead.
struct InputRoutingRig : ::testing::Test, Rig {};

// The two counts are what one tap at the point must produce. They are never both 1, and 0 and 0
// means the press was swallowed.
struct RouteCase {
    const char* name;
    std::function<void(Rig&)> arrange;
    glm::vec2 at;
    int clicks;
    int worldTaps;
};

// Sibling order decides what is on top within a canvas, and sortOrder decides between canvases.
// Switching off the component, its object or its canvas takes the button out of the search, so the
// press falls through to the world.
const RouteCase kRoutes[] = {
    {"press on an interactable button", [](Rig&) {}, kOnButton, 1, 0},
    {"press elsewhere", [](Rig&) {}, kElsewhere, 0, 1},
    // A greyed-out button still covers the world: the press stops there and does nothing.
    {"press on a non-interactable button", [](Rig& f) { f.button->interactable = false; }, kOnButton, 0, 0},
    {"press where a disabled button component sits", [](Rig& f) { f.button->SetEnabled(false); }, kOnButton,
     0, 1},
    {"press where an inactive button sits", [](Rig& f) { f.buttonObject->SetActive(false); }, kOnButton, 0,
     1},
    {"a blocking panel drawn over the button", [](Rig& f) { f.FullScreenPanel("Shade", true); }, kOnButton, 0,
     0},
    {"a blocking panel elsewhere", [](Rig& f) { f.FullScreenPanel("Shade", true); }, kElsewhere, 0, 0},
    {"a blocking panel drawn under the button",
     [](Rig& f) { f.FullScreenPanel("Shade", true)->SetSiblingIndex(0); }, kOnButton, 1, 0},
    {"a plain panel over the button lets the press through to it",
     [](Rig& f) { f.FullScreenPanel("Frame", false); }, kOnButton, 1, 0},
    {"a blocking canvas sorted below the button's canvas",
     [](Rig& f) {
         GameObject* back = f.w.CreateObject("Back");
         // This canvas is created after the button's, so it is the sort order of -1 that must put
         // it underneath.
         back->AddComponent<platform::Canvas>()->sortOrder = -1;
         AddRect(f.w, back, "Shade", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
             ->GetComponent<RectTransform>()
             ->raycastTarget = true;
     },
     kOnButton, 1, 0},
    {"a blocking canvas sorted above the button's canvas",
     [](Rig& f) {
         GameObject* front = f.w.CreateObject("Front");
         front->AddComponent<platform::Canvas>()->sortOrder = 1;
         AddRect(f.w, front, "Shade", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
             ->GetComponent<RectTransform>()
             ->raycastTarget = true;
         // Being first among the siblings would put it underneath, so only the sort order of 1 can
         // bring it on top.
         front->SetSiblingIndex(0);
     },
     kOnButton, 0, 0},
    {"the button's canvas switched off", [](Rig& f) { f.canvas->SetActive(false); }, kOnButton, 0, 1},
};

TEST(InputRouting, EachPressGoesToExactlyOnePlace) {
    for (const RouteCase& c : kRoutes) {
        Rig f;
        c.arrange(f);
        f.Tap(c.at);
        EXPECT_EQ(f.clicks, c.clicks) << c.name;
        EXPECT_EQ(f.worldTaps, c.worldTaps) << c.name;
        // No row touches the TapInput, so the direct listener and the engine's own count must both
        // agree with it.
        EXPECT_EQ(f.codeTaps, c.worldTaps) << c.name;
        EXPECT_EQ(f.engine->input().worldTapCount(), c.worldTaps) << c.name;
    }
}

TEST_F(InputRoutingRig, TheTopmostOfTwoOverlappingButtonsClicks) {
    // Over covers x 0..60 and y 900..960, so (30, 930) lies on both buttons while (90, 870) lies
    // on Play alone.
    GameObject* over = AddRect(w, canvas, "Over", Fixed({0, 0}, {0, 0}, {60, 60}, {0, 0}));
    int overClicks = 0;
    const platform::Subscription counter = over->AddComponent<Button>()->AddListener([&] { ++overClicks; });
    Tap({30, 930});
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(clicks, 0);
    Tap({90, 870});  // outside Over, still on Play
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(worldTaps, 0);
}

TEST_F(InputRoutingRig, AReleaseOffTheButtonCancelsTheClickAndTheWorldStillGetsNothing) {
    engine->input().PointerDown(kOnButton);
    engine->Step(kDt);
    // A press here would have reached the world, but the place of the press decides who owns it,
    // and the button took it a frame earlier.
    engine->input().PointerUp(kElsewhere);
    engine->Step(kDt);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(worldTaps, 0);
}

TEST_F(InputRoutingRig, AButtonSwitchedOffBetweenPressAndReleaseDoesNotClick) {
    engine->input().PointerDown(kOnButton);
    engine->Step(kDt);
    // The button already holds the press, so this shows that its state is looked at again on
    // release.
    buttonObject->SetActive(false);
    engine->input().PointerUp(kOnButton);
    engine->Step(kDt);
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputRoutingRig, ADisabledTapInputHearsNothingButCodeListenersDo) {
    // Disabling the component silences only listeners added through it; the one on the engine's
    // input goes on counting.
    tapInput->SetEnabled(false);
    Tap(kElsewhere);
    EXPECT_EQ(worldTaps, 0);
    EXPECT_EQ(codeTaps, 1);
    tapInput->SetEnabled(true);
    Tap(kElsewhere);
    EXPECT_EQ(worldTaps, 1);
    EXPECT_EQ(codeTaps, 2);
}

TEST_F(InputRoutingRig, ScriptedTapsFireOnTheFirstFrameAtOrAfterTheirTime) {
    // Two taps share the time 0.5 s, so both must fire in one frame, each routed by its own point.
    std::vector<platform::ScheduledTap> script = {{0.5f, kElsewhere}, {0.5f, kOnButton}, {1.0f, kElsewhere}};
    engine->input().ScheduleTaps(script);
    int frames = 0;
    // The margin of 1e-9 keeps rounding in the summed frame times from costing an extra frame.
    while (w.time().time < 0.5 - 1e-9) {
        EXPECT_EQ(worldTaps + clicks, 0) << "before 0.5 s, at " << w.time().time;
        engine->Step(kDt);
        ++frames;
    }
    EXPECT_EQ(worldTaps, 1);
    EXPECT_EQ(clicks, 1);
    while (w.time().time < 1.0 - 1e-9) engine->Step(kDt);
    EXPECT_EQ(worldTaps, 2);
    // Half a second at 1/60 s a frame is about 30 steps, so this catches a clock that ran too
    // fast.
    EXPECT_GT(frames, 25);
}

TEST_F(InputRoutingRig, KeysArePressedForOneFrameAndHeldUntilReleased) {
    platform::Input& in = engine->input();
    // Within this test, w hides the Rig's world reference of the same name.
    const int w = 'w';
    in.KeyDown(w);
    engine->Step(kDt);
    EXPECT_TRUE(in.GetKeyDown(w));
    EXPECT_TRUE(in.GetKey(w));
    in.KeyDown(w);  // a window's key repeat
    engine->Step(kDt);
    // The repeat arrived in this very frame, yet a key that is already held does not count as
    // newly pressed.
    EXPECT_FALSE(in.GetKeyDown(w));
    EXPECT_TRUE(in.GetKey(w));
    in.KeyUp(w);
    engine->Step(kDt);
    EXPECT_FALSE(in.GetKey(w));
    EXPECT_TRUE(in.GetKeyUp(w));
    engine->Step(kDt);
    EXPECT_FALSE(in.GetKeyUp(w));
    EXPECT_FALSE(in.GetKey('s'));
}

TEST_F(InputRoutingRig, ScriptedKeysFollowGameTime) {
    platform::Input& in = engine->input();
    in.ScheduleKeyDown(0.1f, 'd');
    in.ScheduleKeyUp(0.2f, 'd');
    int heldFrames = 0;
    // Thirty frames reach 0.5 s, well past the release at 0.2 s, so a key that stuck would be
    // counted far more than six times.
    for (int i = 0; i < 30; ++i) {
        engine->Step(kDt);
        if (in.GetKey('d')) ++heldFrames;
    }
    // Down on the frame at or after 0.1 s, up on the frame at or after 0.2 s: six frames of 1/60 s.
    EXPECT_EQ(heldFrames, 6);
}

// The same table through a tap key whose press point is the route's: key down presses, key up releases.
TEST(InputRouting, ATapKeyGoesWhereAPointerThereWould) {
    for (const RouteCase& c : kRoutes) {
        Rig f;
        c.arrange(f);
        // The press point comes from a callback. It holds a reference to a row of a table that
        // lives as long as the program, so it stays valid for the engine's life.
        f.engine->input().SetTapKey('k', [&c] { return c.at; });
        f.engine->input().KeyDown('k');
        // Unlike Tap, this puts the press and the release in separate frames.
        f.engine->Step(kDt);
        EXPECT_EQ(f.clicks, 0) << c.name << ": a click waits for the release";
        f.engine->input().KeyDown('k');  // a window's key repeat presses nothing more
        f.engine->input().KeyUp('k');
        f.engine->Step(kDt);
        EXPECT_EQ(f.clicks, c.clicks) << c.name;
        EXPECT_EQ(f.worldTaps, c.worldTaps) << c.name;
        EXPECT_EQ(f.engine->input().worldTapCount(), c.worldTaps) << c.name;
    }
}

TEST_F(InputRoutingRig, KeyListenersHearEachFirstPressOnce) {
    std::vector<int> heard;
    platform::Input& in = engine->input();
    platform::Subscription listening = in.AddKeyListener([&heard](int key) { heard.push_back(key); });
    // All five events fall in one frame. The second 'a' is a repeat and goes unheard, while the
    // third follows a release and counts as a new press, giving a, b, a.
    in.KeyDown('a');
    in.KeyDown('a');
    in.KeyDown('b');
    in.KeyUp('a');
    in.KeyDown('a');
    engine->Step(kDt);
    EXPECT_EQ(heard, (std::vector<int>{'a', 'b', 'a'}));
    listening.Reset();
    in.KeyDown('c');
    engine->Step(kDt);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(InputRoutingRig, WhilePausedTheUiClicksTimeStandsAndTheFirstWorldTapOnlyResumes) {
    platform::Pause& pause = engine->pause();
    pause.Begin(platform::Pause::Reason::FocusLost);
    const double frozen = w.time().time;
    Tap(kOnButton);
    EXPECT_EQ(clicks, 1) << "a pause panel's buttons must work";
    EXPECT_TRUE(pause.paused());
    // This tap is spent on ending the pause, so neither listener hears it and worldTapCount stays
    // at 0.
    Tap(kElsewhere);
    EXPECT_FALSE(pause.paused());
    EXPECT_EQ(worldTaps, 0);
    EXPECT_EQ(codeTaps, 0);
    EXPECT_EQ(engine->input().worldTapCount(), 0);
    // The comparison is exact because paused steps must add nothing, and that includes the step
    // whose tap ended the pause. Time moves again with the next one.
    EXPECT_EQ(w.time().time, frozen);
    Tap(kElsewhere);
    EXPECT_EQ(worldTaps, 1);
    EXPECT_GT(w.time().time, frozen);
}

TEST(Pause, KeepsTheFirstReasonAndTellsListenersOfEachChange) {
    platform::Pause pause;
    std::vector<bool> heard;
    const platform::Subscription listening =
        pause.AddListener([&heard](bool paused) { heard.push_back(paused); });
    pause.End();  // not paused: nothing to tell
    pause.Begin(platform::Pause::Reason::Menu);
    // A second Begin while paused neither replaces the reason nor notifies anyone, so the two
    // Begins and three Ends here yield just one true and one false.
    pause.Begin(platform::Pause::Reason::FocusLost);
    EXPECT_EQ(pause.reason(), platform::Pause::Reason::Menu);
    pause.End();
    pause.End();
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// What an Ear heard; kept outside it, so it can be read after the Ear is gone.
struct Heard {
    int clicks = 0, taps = 0, keys = 0, pauses = 0;
    bool operator==(const Heard&) const = default;
};
// GoogleTest finds this function by argument type and prints the four counts when a comparison
// fails, instead of raw bytes.
void PrintTo(const Heard& h, std::ostream* os) {
    *os << "clicks " << h.clicks << ", taps " << h.taps << ", keys " << h.keys << ", pauses " << h.pauses;
}

// A component that listens to a button's clicks, world taps, keys and the pause through its Connect links.
class Ear : public platform::Component {
public:
    Button* button = nullptr;
    Heard* heard = nullptr;

protected:
    // The links are handed to the Connections object rather than stored in the Ear. The button is
    // read only when this runs, so one assigned later is not heard until the next Connect, and a
    // null button just means no click link.
    void Connect(platform::Connections& links) override {
        if (button) links.Add(button->AddListener([this] { ++heard->clicks; }));
        platform::Input& in = *platform::Input::Of(world());
        links.Add(in.AddTapListener([this] { ++heard->taps; }));
        links.Add(in.AddKeyListener([this](int) { ++heard->keys; }));
        links.Add(platform::Pause::Of(world())->AddListener([this](bool) { ++heard->pauses; }));
    }
};

struct Ears : Rig {
    Heard heard;
    platform::Ref<Ear> ear;
    // The Rig base is built before this member, so button is already set when the reference is
    // taken. The Ref tests false once the button is destroyed, which the expected counts rely on.
    platform::Ref<Button> target{button};
    Ears() {
        GameObject* holder = w.CreateObject("Ear");
        holder->SetActive(false);  // so the ear knows its button before its first Connect
        Ear* e = holder->AddComponent<Ear>();
        e->button = button;
        e->heard = &heard;
        ear = e;
        holder->SetActive(true);
        engine->Step(kDt);
    }
};

TEST(ListenerLinks, AComponentHearsExactlyWhileLiveAndMayOutliveWhatItListensTo) {
    using Act = void (*)(Ears&);
    // None of these lambdas captures anything, so they convert to plain function pointers and can
    // be reused across rows.
    const Act compOff = [](Ears& f) { f.ear->SetEnabled(false); };
    const Act compOn = [](Ears& f) { f.ear->SetEnabled(true); };
    const Act objOff = [](Ears& f) { f.ear->gameObject().SetActive(false); };
    const Act objOn = [](Ears& f) { f.ear->gameObject().SetActive(true); };
    const Act buttonGone = [](Ears& f) { f.w.Destroy(f.buttonObject); };
    const Act earGone = [](Ears& f) { f.w.Destroy(&f.ear->gameObject()); };
    struct Case {
        const char* name;
        std::vector<Act> acts;
    };
    const Case cases[] = {
        {"live from the start", {}},
        {"switched off", {compOff}},
        {"switched off and on twice", {compOff, compOn, compOff, compOn}},
        {"its object off", {objOff}},
        {"its object off and on", {objOff, objOn}},
        {"the button it listens to destroyed first", {buttonGone}},
        {"the button destroyed, then the ear switched off", {buttonGone, compOff}},
        {"the button destroyed, then the ear", {buttonGone, earGone}},
        {"the ear destroyed", {earGone}},
    };
    for (const Case& c : cases) {
        Ears f;
        for (const Act act : c.acts) {
            act(f);
            // A step after each act carries it through before the next one, which matters most for
            // Destroy.
            f.engine->Step(kDt);
        }
        // Whatever was heard during the acts is cleared, so only the input below counts.
        f.heard = {};
        f.Tap(kOnButton);
        f.Tap(kElsewhere);
        f.engine->input().KeyDown('k');
        f.engine->input().KeyUp('k');
        f.engine->Step(kDt);
        f.engine->pause().Begin(platform::Pause::Reason::Menu);
        f.engine->pause().End();
        // The Ref is tested first, so a destroyed ear is not dereferenced.
        const bool live = f.ear && f.ear->isActiveAndEnabled();
        // Without the button, a press where it stood reaches the world.
        const bool button = static_cast<bool>(f.target);
        // A live ear hears one key, since the release is not reported, and two pause changes,
        // Begin and End. With the button present, the two taps give one click and one world tap;
        // without it, both reach the world, giving 0 and 2. An ear that is off or gone must hear
        // nothing.
        const Heard expected = live ? Heard{button ? 1 : 0, button ? 1 : 2, 1, 2} : Heard{};
        EXPECT_EQ(f.heard, expected) << c.name;
    }
}

}  // namespace
