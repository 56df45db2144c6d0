// The gallery scene's UI sample works as a player would use it: localized button captions, Buy hides the
// badge, Use shows it again, the greyed Using button takes the press and does nothing.
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/TextLabel.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

namespace {

TEST(GalleryUi, ButtonsAtTheTopOfTheGalleryDoWhatTheyAreBoundTo) {
    auto engine = ui_test::HeadlessEngine({540, 960});
    platform::Scene* s = engine->world().LoadSceneNow("Scenes/Gallery");
    ASSERT_NE(s, nullptr);
    platform::GameObject* badge = s->Find("GalleryCanvas/Controls/Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(s->Find("GalleryCanvas/Controls/BuyButton/Text")->GetComponent<platform::TextLabel>()->text,
              "Buy");

    // The button row sits 96 to 166 pixels below the top edge; its buttons are 110 wide, 12 apart.
    const auto tap = [&](float x) {
        engine->input().ScheduleTap(0.0f, {x, 131});
        engine->Step(1.0f / 60.0f);
    };
    tap(187);  // Buy
    EXPECT_FALSE(badge->activeSelf());
    tap(309);  // Using: not interactable
    EXPECT_FALSE(badge->activeSelf());
    tap(65);  // Use
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(engine->input().worldTapCount(), 0);
    engine->input().ScheduleTap(0.0f, {270, 600});
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(engine->input().worldTapCount(), 1);
}

}  // namespace
