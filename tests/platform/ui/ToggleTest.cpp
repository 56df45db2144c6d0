// The toggle control from a scene file: each tap flips it, moves its knob and tints it, runs the
// bindings of the new state and then code listeners; showing a state read from elsewhere tells no
// one; a bad binding is a load error naming its field.
#include <string>
#include <vector>

#include "platform/content/SceneLoader.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/Toggle.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using testing_support::TempDir;

// The toggle fills the bottom-left 100 x 60 pixels of a 540 x 960 screen; "On" mirrors its state
// through the bindings.
std::string SceneWith(const std::string& onBindings) {
    // onBindings is pasted as raw JSON between the brackets of onTurnOn, so it must be binding
    // objects separated by commas. The off binding is fixed, and On starts inactive to agree with
    // isOn being false.
    return R"j({ "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Switch", "components": [
            { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                   "sizeDelta": [100, 60] } },
            { "type": "BoxShape" },
            { "type": "Button" },
            { "type": "Toggle", "fields": { "isOn": false, "knob": "Knob", "knobTravel": 40,
                                            "onColor": "#00ff00ff", "offColor": "#ff0000ff",
                                            "onTurnOn": [ )j" +
           onBindings + R"j( ],
                                            "onTurnOff": [ { "target": "/On", "operation": "SetActive(false)" } ] } } ],
          "children": [ { "name": "Knob", "components": [ { "type": "RectTransform" } ] } ] } ] },
      { "name": "On", "active": false } ] })j";
}
// Pairs with the fixed SetActive(false) in onTurnOff, so after a tap On is active exactly when the
// toggle is on.
const char* const kMirror = R"j({ "target": "/On", "operation": "SetActive(true)" })j";

// Members are destroyed bottom up: the subscription goes before the vector its listener writes to,
// and the engine before its content directory. The scene and toggle pointers are borrowed from the
// engine's world.
struct ToggleScene : ::testing::Test {
    TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::Scene* scene = nullptr;
    platform::Toggle* toggle = nullptr;
    std::vector<bool> heard;
    platform::Subscription listening;

    void SetUp() override {
        dir.Write("Scenes/Toggle.scene.json", SceneWith(kMirror));
        engine = ui_test::HeadlessEngine({540, 960}, dir.str());
        scene = engine->world().LoadSceneNow("Scenes/Toggle");
        // A failure here returns from SetUp and gtest skips the test body, so a null scene is
        // never followed.
        ASSERT_NE(scene, nullptr);
        toggle = scene->Find("Canvas/Switch")->GetComponent<platform::Toggle>();
        listening = toggle->AddListener([this](bool on) { heard.push_back(on); });
    }
    // Pointer positions count from the top left, so y 930 on a 960 high screen is 30 pixels above
    // the bottom: with x 50, the middle of the 100 x 60 toggle. Press and release both precede the
    // single step.
    void Tap() {
        engine->input().PointerDown({50, 930});
        engine->input().PointerUp({50, 930});
        engine->Step(1.0f / 60.0f);
    }
    bool Mirror() { return scene->Find("On")->activeSelf(); }
    float KnobX() { return scene->Find("Canvas/Switch/Knob")->transform().localPosition().x; }
    glm::vec4 Tint() { return scene->Find("Canvas/Switch")->GetComponent<platform::BoxShape>()->color; }
};

TEST_F(ToggleScene, EachTapFlipsItWithItsLooksBindingsAndListeners) {
    // knobTravel 40 is split about the middle: off rests at -20, on at 20.
    EXPECT_EQ(KnobX(), -20.0f) << "the scene's state shows from the start";
    EXPECT_EQ(Tint(), glm::vec4(1, 0, 0, 1));
    struct After {
        bool on;
        float knob;
        glm::vec4 tint;
    };
    const After taps[] = {
        {true, 20.0f, {0, 1, 0, 1}}, {false, -20.0f, {1, 0, 0, 1}}, {true, 20.0f, {0, 1, 0, 1}}};
    // Grows with each tap and is compared whole at the end, so a missing, repeated or misordered
    // listener call shows.
    std::vector<bool> expected;
    for (const After& a : taps) {
        Tap();
        expected.push_back(a.on);
        EXPECT_EQ(toggle->isOn, a.on);
        EXPECT_EQ(Mirror(), a.on) << "the bindings of the new state ran";
        EXPECT_EQ(KnobX(), a.knob);
        EXPECT_EQ(Tint(), a.tint);
    }
    EXPECT_EQ(heard, expected);
}

TEST_F(ToggleScene, ShowingAStateWithoutNotifyRunsNothingAndSettingTheSameStateIsNoChange) {
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(KnobX(), 20.0f);
    EXPECT_FALSE(Mirror());
    // The toggle is already on, so neither this call nor the silent one above reaches the
    // listener; the tap that follows is the first to be heard.
    toggle->SetIsOn(true);
    EXPECT_TRUE(heard.empty());
    Tap();
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST(ToggleFile, ABadBindingIsALoadErrorNamingItsField) {
    TempDir dir;
    const std::string file =
        dir.Write("Scenes/Bad.scene.json", SceneWith(R"j({ "target": "/On", "operation": "Explode" })j"));
    const platform::ContentErrors errors = platform::ValidateSceneFile(file, dir.str());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].component, "Toggle");
    // The index is the binding's place in its list, counted from 0.
    EXPECT_EQ(errors[0].field, "onTurnOn[0]");
}

}  // namespace
