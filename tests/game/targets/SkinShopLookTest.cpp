// The skin shop as it looks and takes taps in the shipped start scene, at the play-area sizes a window
// or a phone gives: a solid panel below the HUD strip hides the level and the menu, the nine models are
// drawn on it in their tiles (and not in the world), a menu button under the panel takes no tap, and
// Close covers none of the HUD, the title or a tile.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/game/ui/StartWorld.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

namespace {

using menu_test::Overlap;
using menu_test::Player;
using menu_test::StartWorld;
using platform::UiRect;

const std::string kShop = "/Canvas/SkinShop";
const char* const kMenuButtons[] = {"SettingButton", "AchievementButton", "TargetButton", "GunButton"};
// Everything of the menu that must not peek out above the panel.
const char* const kMenuParts[] = {"SettingButton", "AchievementButton", "AchievementButton/NotifyDot",
                                  "RateBox",       "TargetButton",      "GunButton"};
const char* const kHud[] = {"/Canvas/Hud/ProgressBar/CurLevel", "/Canvas/Hud/ProgressBar/NexLevel",
                            "/Canvas/Hud/ProgressBar/Bg", "/Canvas/Hud/Score", "/Canvas/Hud/Money"};

UiRect RectOf(StartWorld& w, const std::string& path) {
    platform::GameObject* o = w.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<platform::RectTransform>()->ScreenRect() : UiRect{};
}
bool Inside(const UiRect& inner, const UiRect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}
std::vector<std::string> Tiles() {
    std::vector<std::string> out;
    for (int id = 1; id <= 9; ++id) out.push_back(kShop + "/Grid/Skin" + std::to_string(id));
    return out;
}

// 540x960 as designed, a 1280x720 window's play area, a phone narrower than 9:16, and a large one.
class SkinShopLook : public ::testing::TestWithParam<glm::ivec2> {
protected:
    StartWorld w{Player(4), GetParam()};
    UiRect screen{{0, 0}, glm::vec2(GetParam())};

    void SetUp() override {
        w.RunLoading();
        w.Advance(1.0f);
        ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/TargetButton"));
        ASSERT_TRUE(w.Shown(kShop));
        w.Step();
    }
};

TEST_P(SkinShopLook, ASolidPanelHidesTheLevelAndTheMenuAndTheModelsStandOnIt) {
    const UiRect panel = RectOf(w, kShop + "/Panel");
    EXPECT_LE(panel.min.x, 0.0f);
    EXPECT_GE(panel.max.x, screen.max.x);
    EXPECT_LE(panel.min.y, 0.0f);
    for (const char* hud : kHud) EXPECT_FALSE(Overlap(RectOf(w, hud), panel)) << hud << " stays in view";
    for (const char* part : kMenuParts)
        EXPECT_TRUE(Inside(RectOf(w, std::string("/Canvas/MainPanel/") + part), panel)) << part;

    ui_test::RecordingPainter painter;
    w.engine->ui().Paint(painter);
    std::size_t backdrop = painter.calls.size();
    for (std::size_t i = 0; i < painter.calls.size(); ++i)
        if (painter.calls[i].what == "rect" && painter.calls[i].rect == panel) backdrop = i;
    ASSERT_LT(backdrop, painter.calls.size()) << "the panel is painted";
    EXPECT_FLOAT_EQ(painter.calls[backdrop].color.a, 1.0f) << "nothing shows through it";
    for (const char* button : kMenuButtons) {
        const UiRect r = RectOf(w, std::string("/Canvas/MainPanel/") + button);
        for (std::size_t i = backdrop + 1; i < painter.calls.size(); ++i)
            EXPECT_FALSE(painter.calls[i].rect == r) << button << " is painted over the shop";
    }

    // One model draw per tile, after the panel, inside its tile, each with its skin's model.
    std::vector<UiRect> drawn;
    for (std::size_t i = backdrop + 1; i < painter.calls.size(); ++i)
        if (painter.calls[i].what == "models") drawn.push_back(painter.calls[i].rect);
    ASSERT_EQ(drawn.size(), 9u);
    ASSERT_EQ(painter.models.size(), 9u);
    const std::vector<std::string> tiles = Tiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const UiRect tile = RectOf(w, tiles[i]);
        EXPECT_TRUE(Inside(drawn[i], tile)) << tiles[i];
        EXPECT_TRUE(Inside(tile, panel)) << tiles[i];
        EXPECT_TRUE(Inside(tile, screen)) << tiles[i];
        EXPECT_FALSE(painter.models[i].opaque.empty()) << tiles[i];
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(tile, RectOf(w, tiles[j]))) << tiles[i];
    }

    const glm::vec2 size(GetParam());
    for (const platform::DrawItem& d : platform::CollectRenderList(w.world(), size.x / size.y).opaque)
        EXPECT_NE(d.renderer->gameObject().Path().rfind("Canvas/", 0), 0u)
            << d.renderer->gameObject().Path() << " is drawn in the world too";
}

TEST_P(SkinShopLook, CloseCoversNothing) {
    const UiRect close = RectOf(w, kShop + "/CloseBtn");
    EXPECT_TRUE(Inside(close, screen));
    EXPECT_TRUE(Inside(close, RectOf(w, kShop + "/Panel")));
    for (const char* hud : kHud) EXPECT_FALSE(Overlap(close, RectOf(w, hud))) << hud;
    EXPECT_FALSE(Overlap(close, RectOf(w, kShop + "/Title")));
    for (const std::string& tile : Tiles()) EXPECT_FALSE(Overlap(close, RectOf(w, tile))) << tile;
    ASSERT_TRUE(w.TapOn(kShop + "/CloseBtn"));
    EXPECT_FALSE(w.Shown(kShop));
}

INSTANTIATE_TEST_SUITE_P(Screens, SkinShopLook,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(405, 720), glm::ivec2(450, 1000),
                                           glm::ivec2(1080, 1920)));

TEST(SkinShopTaps, AMenuButtonUnderTheOpenShopTakesNoTap) {
    StartWorld w(Player(4));
    w.RunLoading();
    w.Advance(1.0f);
    for (const char* button : kMenuButtons) {
        if (!w.Shown(kShop)) {
            ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/TargetButton"));
        }
        const std::string path = std::string("/Canvas/MainPanel/") + button;
        const std::optional<glm::vec2> at = w.ScreenCentre(path);
        ASSERT_TRUE(at) << button;
        // What lies on top there is the shop's (a tile, Close or the panel), never the button.
        const platform::UiHit hit = w.engine->ui().HitTest(*at);
        ASSERT_TRUE(hit) << button;
        EXPECT_EQ(hit.object->Path().rfind("Canvas/SkinShop", 0), 0u)
            << button << " is under " << hit.object->Path();
        w.TapAt(*at);
        for (const char* other : {"/Canvas/Settings", "/Canvas/Achievements", "/Canvas/WeaponShop"})
            EXPECT_FALSE(w.Shown(other)) << button << " opened " << other;
    }
    EXPECT_EQ(w.Count("OnPlayerFireBegan"), 0) << "a tap reached the world";
}

}  // namespace
