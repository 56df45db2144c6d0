// Every UI and input component type can be named in a scene file, with its fields read under the names
// designers write.
#include "platform/content/ComponentRegistry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/TapInput.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CircleFill.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/TextLabel.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"
#include "tests/support/TempDir.hpp"

namespace {

const char* kScene = R"j({ "objects": [
  { "name": "Canvas", "components": [
      { "type": "Canvas", "fields": { "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1, "sortOrder": 3 } } ],
    "children": [
      { "name": "Row", "components": [
          { "type": "RectTransform", "fields": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                 "sizeDelta": [0, 120], "anchoredPosition": [0, -10],
                                                 "raycastTarget": true } },
          { "type": "BoxShape", "fields": { "color": "#336699", "cornerRadius": 12 } },
          { "type": "Image", "fields": { "color": "#ffffff80" } } ],
        "children": [
          { "name": "Circle", "components": [ { "type": "CircleFill", "fields": { "fillAmount": 0.25, "thickness": 8 } } ] },
          { "name": "Name", "components": [
              { "type": "TextLabel", "fields": { "text": "Gr\u00fc\u00dfe", "fontSize": 28, "align": "Left",
                                                 "verticalAlign": "Bottom", "bold": true, "wrap": true } },
              { "type": "LocalizedText", "fields": { "term": "Buy" } } ] },
          { "name": "ClaimButton", "components": [
              { "type": "Button", "fields": { "interactable": false,
                                              "onClick": [ { "target": "..", "operation": "SetActive(false)" } ] } } ] } ] } ] },
  { "name": "Player", "components": [ { "type": "TapInput", "fields": { "onTap": [] } } ] } ] })j";

TEST(UiSceneFile, EveryTypeLoadsWithItsFields) {
    // Asking the registry by name first makes an unregistered type show up under its own name,
    // rather than only as a scene that fails to load.
    for (const char* type : {"Canvas", "RectTransform", "BoxShape", "Image", "CircleFill", "TextLabel",
                             "LocalizedText", "Button", "TapInput"})
        EXPECT_TRUE(platform::ComponentRegistry::Get().Has(type)) << type;

    // Both the scene and the text table are written before the engine is created on this
    // directory. The table holds the term "Buy" that the LocalizedText component asks for.
    testing_support::TempDir dir;
    dir.Write("Scenes/Ui.scene.json", kScene);
    dir.Write("text/en.json", R"({ "Buy": "Kaufen" })");
    auto engine = ui_test::HeadlessEngine({540, 960}, dir.str());
    platform::Scene* s = engine->world().LoadSceneNow("Scenes/Ui");
    ASSERT_NE(s, nullptr);

    auto* canvas = s->Find("Canvas")->GetComponent<platform::Canvas>();
    EXPECT_EQ(canvas->sortOrder, 3);
    // A match value of 1 scales by height: 960 / 1920 = 0.5. The width would give the same here,
    // 540 / 1080, so this value alone does not tell the two apart.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // Row is anchored across the full width with a size delta of 0, so it spans x 0 to 540. In
    // height it hangs from the top: 10 * 0.5 = 5 pixels down puts its top at 955, and 120 * 0.5 =
    // 60 pixels of height put its bottom at 895.
    auto* row = s->Find("Canvas/Row")->GetComponent<platform::RectTransform>();
    EXPECT_TRUE(row->raycastTarget);
    // 120 canvas units tall at scale 0.5, 10 units below the top edge.
    ui_test::ExpectRect(row->ScreenRect(), {0, 960 - 65}, {540, 960 - 5}, "row");
    EXPECT_FLOAT_EQ(s->Find("Canvas/Row")->GetComponent<platform::BoxShape>()->cornerRadius, 12);
    // The last two hex digits are the alpha: 80 is 128 of 255, slightly more than a half, so
    // comparing with 0.5 would fail.
    EXPECT_FLOAT_EQ(s->Find("Canvas/Row")->GetComponent<platform::Image>()->color.a, 128.0f / 255.0f);
    auto* circle = s->Find("Canvas/Row/Circle")->GetComponent<platform::CircleFill>();
    EXPECT_FLOAT_EQ(circle->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(circle->thickness, 8.0f);
    auto* label = s->Find("Canvas/Row/Name")->GetComponent<platform::TextLabel>();
    // "Kaufen" comes from text/en.json through the term "Buy"; the text written in the scene would
    // show if the lookup had not run.
    EXPECT_EQ(label->text, "Kaufen") << "the localized text replaces the scene's text when it wakes";
    EXPECT_EQ(label->align, platform::TextLabel::Align::Left);
    EXPECT_EQ(label->verticalAlign, platform::TextLabel::VerticalAlign::Bottom);
    EXPECT_TRUE(label->bold);
    EXPECT_TRUE(label->wrap);
    auto* claim = s->Find("Canvas/Row/ClaimButton")->GetComponent<platform::Button>();
    EXPECT_FALSE(claim->interactable);
    // Calling Click directly is expected to run the bindings even though interactable is false. It
    // hides Row, the parent of the objects checked above, so it comes after those checks.
    claim->Click();
    EXPECT_FALSE(s->Find("Canvas/Row")->activeSelf());
    // An empty onTap list is valid and still gives a component.
    EXPECT_NE(s->Find("Player")->GetComponent<platform::TapInput>(), nullptr);
}

}  // namespace
