// Click and tap bindings from scene files: operations run on their targets, bad bindings stop the load
// with an error naming the field, and code listeners come and go without touching the scene's bindings.
#include <string>

#include "platform/content/Binding.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Registry.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/TapInput.hpp"
#include "platform/ui/Button.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"
#include "tests/support/TempDir.hpp"

namespace ui_test {

// A component with one operation of each argument kind.
class BindingProbe : public platform::Component {
public:
    // Counts calls instead of setting a flag, so a binding that runs twice is noticed.
    int fired = 0;
    int score = 0;
    float speed = 0.0f;
    bool armed = false;
    std::string label;

    void Fire() { ++fired; }
    // Returns a value on purpose: an operation need not be void to be bound from a scene file.
    bool AddScore(int n) { return (score += n) > 0; }
    void SetSpeed(float s) { speed = s; }
    void Arm(bool on) { armed = on; }
    void SetLabel(const std::string& s) { label = s; }
};

}  // namespace ui_test

using ui_test::BindingProbe;

using platform::Button;
using platform::GameObject;
using testing_support::TempDir;

namespace {

// Scene files name the probe and bind its operations.
void RegisterProbe() {
    // Runs for each SceneBindings test and once more in the test of a vanished target, so
    // registering the same names repeatedly within one process has to keep working.
    platform::Registry r;
    r.Component<BindingProbe>("BindingProbe");
    // No component type is passed along with the name; the member pointer carries it, together
    // with the argument kind that the text in a binding must match.
    r.Operation("Fire", &BindingProbe::Fire);
    r.Operation("AddScore", &BindingProbe::AddScore);
    r.Operation("SetSpeed", &BindingProbe::SetSpeed);
    r.Operation("Arm", &BindingProbe::Arm);
    r.Operation("SetLabel", &BindingProbe::SetLabel);
}

// Retry fills the bottom-left 100 x 100 pixels of a 540 x 960 screen.
std::string SceneWith(const std::string& clickBindings, const std::string& tapBindings) {
    // The raw strings need the j delimiter because bindings contain a parenthesis followed by a
    // quote, as in SetActive(true)", which would end a plain raw string early. The arguments are
    // spliced in as list entries, so an empty string gives an empty list and several entries need
    // commas between them.
    return R"j({ "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Retry", "components": [
            { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                   "sizeDelta": [100, 100] } },
            { "type": "Button", "fields": { "onClick": [ )j" +
           clickBindings + R"j( ] } } ] },
        { "name": "Panel" } ] },
      { "name": "Loading", "active": false },
      { "name": "Probe", "components": [ { "type": "BindingProbe" },
          { "type": "TapInput", "fields": { "onTap": [ )j" +
           tapBindings + R"j( ] } } ] } ] })j";
}

struct SceneBindings : ::testing::Test {
    // The probe has to be known before any scene that names it is validated or loaded, so this
    // happens ahead of the test body.
    SceneBindings() { RegisterProbe(); }

    TempDir dir;
    // Null until Load is called. Tests that only validate a file never create an engine, and Tap
    // may be used only after Load.
    std::unique_ptr<platform::Engine> engine;

    platform::Scene* Load(const std::string& text) {
        dir.Write("Scenes/Bind.scene.json", text);
        // A second Load in the same test replaces the engine, so scene and component pointers from
        // an earlier one must not be used afterwards.
        engine = ui_test::HeadlessEngine({540, 960}, dir.str());
        return engine->world().LoadSceneNow("Scenes/Bind");
    }
    void Tap(glm::vec2 at) {
        // Press and release are both queued before the single step, so the whole tap is handled
        // within one frame.
        engine->input().PointerDown(at);
        engine->input().PointerUp(at);
        engine->Step(1.0f / 60.0f);
    }
};

TEST_F(SceneBindings, AClickRunsItsBindingsInOrderAndATapElsewhereFires) {
    platform::Scene* s = Load(SceneWith(R"j(
        { "target": "/Loading", "operation": "SetActive(true)" },
        { "target": "../Panel", "operation": "GameObject.SetActive(false)" },
        { "target": "/Probe", "operation": "AddScore(5)" },
        { "target": "/Probe", "operation": "SetSpeed(2.5)" },
        { "target": "/Probe", "operation": "Arm(true)" },
        { "target": "/Probe", "operation": "BindingProbe.SetLabel(\"once more\")" })j",
                                        R"j({ "target": "", "operation": "Fire()" })j"));
    ASSERT_NE(s, nullptr);
    auto* probe = s->Find("Probe")->GetComponent<BindingProbe>();
    // Window pixels count down from the top, so y 910 lies 960 - 910 = 50 above the bottom edge,
    // in the middle of the 100 x 100 button.
    Tap({50, 910});
    // The object starts inactive in the file, so this also shows that a binding can find and
    // switch on an inactive target.
    EXPECT_TRUE(s->Find("Loading")->activeSelf());
    EXPECT_FALSE(s->Find("Canvas/Panel")->activeSelf());
    EXPECT_EQ(probe->score, 5);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_TRUE(probe->armed);
    // The quotes in the binding only delimit the argument; the operation receives the text without
    // them, inner space included.
    EXPECT_EQ(probe->label, "once more");
    EXPECT_EQ(probe->fired, 0) << "the press on the button must not reach the world";
    // Well away from the button, so the press reaches the world and the TapInput binding runs. The
    // score staying at 5 shows that the button was not clicked again.
    Tap({300, 300});
    EXPECT_EQ(probe->fired, 1);
    EXPECT_EQ(probe->score, 5);
}

struct BadBinding {
    const char* binding;
    // A path that cannot be resolved is reported against the entry's target; the other mistakes in
    // the table are reported against the list entry itself.
    const char* field;
    // A fragment of the message, not the whole of it, so the wording around it may change without
    // breaking the test.
    const char* says;
};

// The rows cover separate stages: finding the target, parsing the text, finding the operation and
// converting its argument. Recorder.Fire fails although the probe offers Fire, because a type
// prefix must match too. One row is used by index further down, so mind the order when adding
// rows.
const BadBinding kBad[] = {
    {R"j({ "target": "/Nowhere", "operation": "Fire" })j", "onClick[0].target", "leads nowhere"},
    {R"j({ "operation": "Fire" })j", "onClick[0]", "no target object"},
    {R"j({ "target": "/Probe", "operation": "Explode" })j", "onClick[0]", "offers no operation 'Explode'"},
    {R"j({ "target": "/Probe", "operation": "Recorder.Fire" })j", "onClick[0]", "offers no operation"},
    {R"j({ "target": "/Loading", "operation": "SetActive(maybe)" })j", "onClick[0]", "takes a bool"},
    {R"j({ "target": "/Loading", "operation": "SetActive" })j", "onClick[0]", "takes a bool"},
    {R"j({ "target": "/Probe", "operation": "Fire(3)" })j", "onClick[0]", "takes no argument"},
    {R"j({ "target": "/Probe", "operation": "AddScore(lots)" })j", "onClick[0]", "takes an int"},
    {R"j({ "target": "/Probe", "operation": "AddScore(5" })j", "onClick[0]", "does not end with ')'"},
    {R"j({ "target": "/Probe", "operation": "" })j", "onClick[0]", "is not Name"},
};

TEST_F(SceneBindings, ABadClickBindingIsALoadErrorNamingItsField) {
    for (const BadBinding& b : kBad) {
        // Each row overwrites the same file and is validated by itself, with an empty tap list so
        // that the click binding is the only possible source of errors.
        const std::string file = dir.Write("Scenes/Bad.scene.json", SceneWith(b.binding, ""));
        const platform::ContentErrors errors = platform::ValidateSceneFile(file, dir.str());
        // One mistake must give exactly one error, with no follow-on reports. The assertion also
        // guards the errors[0] accesses below.
        ASSERT_EQ(errors.size(), 1u) << b.binding;
        EXPECT_EQ(errors[0].objectPath, "Canvas/Retry") << b.binding;
        EXPECT_EQ(errors[0].component, "Button") << b.binding;
        EXPECT_EQ(errors[0].field, b.field) << b.binding;
        EXPECT_NE(errors[0].message.find(b.says), std::string::npos) << errors[0].ToString();
    }
    // This row has a target that resolves and only an unknown operation, so loading has to check
    // operation names as well as references.
    EXPECT_EQ(Load(SceneWith(kBad[2].binding, "")), nullptr)
        << "a bad binding must stop the scene from loading";
}

TEST_F(SceneBindings, ABadTapBindingIsALoadErrorToo) {
    // The first entry is valid and the second is not, so the error has to carry index 1. The empty
    // target stands for the object that holds the component, which does offer Fire.
    const std::string file =
        dir.Write("Scenes/Bad.scene.json", SceneWith("", R"j({ "target": "", "operation": "Fire" },
                                                            { "target": "", "operation": "Shoot" })j"));
    const platform::ContentErrors errors = platform::ValidateSceneFile(file, dir.str());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].component, "TapInput");
    EXPECT_EQ(errors[0].field, "onTap[1]");
}

TEST_F(SceneBindings, RemovingCodeListenersKeepsTheScenesBindings) {
    platform::Scene* s = Load(SceneWith(R"j({ "target": "/Probe", "operation": "AddScore(1)" })j", ""));
    ASSERT_NE(s, nullptr);
    auto* button = s->Find("Canvas/Retry")->GetComponent<Button>();
    auto* probe = s->Find("Probe")->GetComponent<BindingProbe>();
    // The listeners add 1 and 10, so the total tells which of them ran: 11 would mean that the
    // detached first one was still called.
    int heard = 0;
    platform::Subscription first = button->AddListener([&] { heard += 1; });
    const platform::Subscription second = button->AddListener([&] { heard += 10; });
    first.Reset();
    button->Click();
    EXPECT_EQ(heard, 10);
    // Drops the remaining code listener while the scene's binding stays. The score reaches 2
    // because AddScore(1) ran on both clicks, before and after this call.
    button->RemoveAllListeners();
    button->Click();
    EXPECT_EQ(heard, 10);
    EXPECT_EQ(probe->score, 2);
}

// A placed template whose button bindings the scene overrides: the scene's list replaces the template's
// (its references included) rather than mixing with it.
TEST_F(SceneBindings, AnOverrideReplacesATemplatesBindings) {
    // The template's own binding scores 1 on whichever copy is clicked, a trace that would give it
    // away if it survived the override in B.
    dir.Write("Templates/Ok.template.json", R"j({ "name": "Ok", "components": [
        { "type": "BindingProbe" },
        { "type": "Button", "fields": { "onClick": [ { "target": "", "operation": "AddScore(1)" } ] } } ] })j");
    platform::Scene* s = Load(R"j({ "objects": [
        { "template": "Templates/Ok", "name": "A" },
        { "template": "Templates/Ok", "name": "B", "overrides": { ".": { "Button": { "onClick": [
            { "target": "/A", "operation": "AddScore(10)" }, { "target": "/A", "operation": "AddScore(100)" },
            { "target": "", "operation": "Fire" } ] } } } } ] })j");
    ASSERT_NE(s, nullptr);
    s->Find("B")->GetComponent<Button>()->Click();
    // 10 + 100, so both of B's entries ran once, each on A. A total of 111 would mean that the
    // template's AddScore(1) had also reached A through a leftover reference.
    EXPECT_EQ(s->Find("A")->GetComponent<BindingProbe>()->score, 110);
    EXPECT_EQ(s->Find("B")->GetComponent<BindingProbe>()->score, 0);
    EXPECT_EQ(s->Find("B")->GetComponent<BindingProbe>()->fired, 1);
}

// The shop's pattern: a click handler that replaces itself with a fresh one, by dropping every listener
// or by assigning over its own subscription. Each click runs the handlers present when it began, once,
// and the button never gathers more than one.
TEST(ButtonListeners, AHandlerReplacingItselfDuringAClickRunsOncePerClick) {
    for (const bool dropAll : {true, false}) {
        platform::World w;
        w.CreateScene("T");
        auto* button = w.CreateObject("Action")->AddComponent<Button>();
        int runs = 0;
        // Declared after the world, so it is released first, while the button it belongs to still
        // exists.
        platform::Subscription held;
        // A std::function because the handler calls attach by name from inside; a lambda held in
        // an auto variable could not refer to itself in its own initializer.
        std::function<void()> attach = [&] {
            if (dropAll) button->RemoveAllListeners();
            // The new listener is added before the assignment lets go of the old subscription, so
            // for a moment there can be two. When everything was dropped first, the old
            // subscription refers to a listener already gone, and releasing it must not take the
            // new one along.
            held = button->AddListener([&] {
                ++runs;
                attach();
            });
        };
        attach();
        for (int i = 0; i < 3; ++i) button->Click();
        // A listener added during a click must wait for the next one. If it ran in the same click,
        // it would attach another in turn and the count would exceed 3.
        EXPECT_EQ(runs, 3) << dropAll;
        EXPECT_EQ(button->listenerCount(), 1u) << dropAll;
    }
}

// Rows copied from a template: a binding that pointed inside the template points inside the copy.
TEST(ButtonCopies, ACopiedButtonsBindingsFollowTheCopy) {
    platform::World w;
    w.CreateScene("T");
    GameObject* row = w.CreateObject("Row");
    GameObject* claim = w.CreateObject("ClaimButton", row);
    GameObject* outside = w.CreateObject("Dot");
    // One target lies inside the row that gets copied and the other outside it, so a single click
    // on the copy shows both rules.
    claim->AddComponent<Button>()->onClick = {{claim, "SetActive(false)"}, {outside, "SetActive(false)"}};
    GameObject* copy = platform::Instantiate(*row, nullptr);
    ASSERT_NE(copy, nullptr);
    // Looks the button up under the copy, since the template has a child of the same name.
    copy->Find("ClaimButton")->GetComponent<Button>()->Click();
    EXPECT_FALSE(copy->Find("ClaimButton")->activeSelf());
    EXPECT_TRUE(claim->activeSelf()) << "the template's own button is untouched";
    EXPECT_FALSE(outside->activeSelf()) << "a target outside the copied subtree stays shared";
}

TEST(OperationCalls, TextsParseIntoTypeNameAndArgument) {
    struct Case {
        const char* text;
        const char* type;
        const char* name;
        const char* argument;  // nullptr: none
    } cases[] = {
        {"Fire", "", "Fire", nullptr},
        {" Fire() ", "", "Fire", nullptr},
        {"SetActive(true)", "", "SetActive", "true"},
        {"WeaponsManager.ShowMenuModel( 2 )", "WeaponsManager", "ShowMenuModel", "2"},
        {"SetLabel(\"a (b)\")", "", "SetLabel", "\"a (b)\""},
    };
    for (const Case& c : cases) {
        std::string error;
        // The argument comes back as raw text: spaces around it are trimmed, but quotes stay. In
        // the last case the inner parentheses belong to the quoted text, so the call does not end
        // at the first closing one.
        auto call = platform::ParseOperationCall(c.text, &error);
        ASSERT_TRUE(call) << c.text << ": " << error;
        EXPECT_EQ(call->type, c.type) << c.text;
        EXPECT_EQ(call->name, c.name) << c.text;
        // Empty parentheses count as no argument, so " Fire() " has to parse the same as "Fire".
        EXPECT_EQ(call->argument.has_value(), c.argument != nullptr) << c.text;
        // Needed because a case without an argument has neither a value to dereference nor a text
        // to compare with.
        if (c.argument) {
            EXPECT_EQ(*call->argument, c.argument) << c.text;
        }
    }
}

TEST(OperationCalls, ACallWhoseTargetIsGoneDoesNothing) {
    RegisterProbe();
    platform::World w;
    w.CreateScene("T");
    GameObject* o = w.CreateObject("Probe");
    o->AddComponent<BindingProbe>();
    platform::Binding b{o, "Fire"};
    // Shows that the binding works while its target lives, so the later false can only come from
    // the target being gone.
    EXPECT_TRUE(b.Invoke());
    w.Destroy(o);
    // The world gets a frame to finish the destruction before the check. The binding must then
    // notice that its target is gone instead of following a stale pointer.
    w.Step(1.0f / 60.0f);
    EXPECT_FALSE(b.Invoke());
}

}  // namespace
