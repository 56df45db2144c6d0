// The screen at the sizes a phone, a narrow phone and a landscape desktop window give, in the states a
// player sees: the named controls and labels do not cover each other, each label's text fits its
// rectangle, and text stands out from what is behind it (WCAG contrast: 4.5:1 for text).
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/achievements/AchievementItem.hpp"
#include "game/achievements/AchievementManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CircleFill.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollList.hpp"
#include "tests/game/ui/StartWorld.hpp"

namespace {

using menu_test::Overlap;
using menu_test::Player;
using menu_test::Screen;
using menu_test::StartWorld;
using platform::UiRect;

const std::string kShop = "/Canvas/WeaponShop/Panel/";
const std::vector<std::string> kHudStrip = {"/Canvas/Hud/ProgressBar/CurLevel",
                                            "/Canvas/Hud/ProgressBar/NexLevel", "/Canvas/Hud/ProgressBar/Bg",
                                            "/Canvas/Hud/Score", "/Canvas/Hud/Money"};

float Channel(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(glm::vec3 c) {
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}
float Contrast(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
glm::vec3 Over(glm::vec4 top, glm::vec3 under) {
    return glm::vec3(top) * top.a + under * (1.0f - top.a);
}

UiRect RectOf(platform::GameObject* o) {
    EXPECT_NE(o, nullptr);
    auto* rect = o ? o->GetComponent<platform::RectTransform>() : nullptr;
    return rect ? rect->ScreenRect() : UiRect{};
}

// What is drawn behind a label: every box painted before it (parents first, then siblings in order)
// whose rectangle holds the label's centre, over `world` (the 3D view or the sky behind the canvas).
// Rings and text are left out: a label stands in a ring's hole.
glm::vec3 Behind(StartWorld& w, platform::GameObject& label, glm::vec3 world) {
    const glm::vec2 centre = RectOf(&label).center();
    glm::vec3 c = world;
    bool reached = false;
    for (platform::Canvas* canvas : w.engine->ui().Canvases())
        w.engine->ui().ForEachNode(*canvas, [&](platform::GameObject& o, const platform::UiSpace& space) {
            if (reached) return;
            auto* box = o.GetComponent<platform::BoxShape>();
            if (box && box->enabled() && space.ScreenRect().Contains(centre) && space.clip.Contains(centre))
                c = Over(box->color, c);
            reached = &o == &label;
        });
    return c;
}
// The text's contrast to what is behind it, the lower of a white and a black world behind the canvas,
// so it holds whatever the level shows there.
float WorstContrast(StartWorld& w, platform::GameObject& o) {
    auto* label = o.GetComponent<platform::TextLabel>();
    EXPECT_NE(label, nullptr) << o.Path();
    if (!label) return 0.0f;
    float worst = 1e9f;
    for (glm::vec3 world : {glm::vec3(1.0f), glm::vec3(0.0f)}) {
        const glm::vec3 back = Behind(w, o, world);
        worst = std::min(worst, Contrast(Over(label->color, back), back));
    }
    return worst;
}
// WCAG's bar: 4.5:1 for text, 3:1 for large text (24 canvas px bold, or 32).
float Needed(platform::GameObject& o) {
    const auto* label = o.GetComponent<platform::TextLabel>();
    const bool large = label && ((label->bold && label->fontSize >= 24.0f) || label->fontSize >= 32.0f);
    return large ? 3.0f : 4.5f;
}

// Every label shown under `root` fits its rectangle at the size it is drawn at.
void ExpectTextFits(platform::GameObject& root) {
    for (auto* label : root.GetComponentsInChildren<platform::TextLabel>(false)) {
        if (label->text.empty()) continue;
        const glm::vec2 room = label->gameObject().GetComponent<platform::RectTransform>()->size();
        const glm::vec2 need = label->PreferredSize();
        EXPECT_LE(need.x, room.x + 0.5f) << label->gameObject().Path() << " \"" << label->text << "\"";
        EXPECT_LE(need.y, room.y + 0.5f) << label->gameObject().Path() << " \"" << label->text << "\"";
    }
}

class ScreenLayout : public ::testing::TestWithParam<Screen> {
protected:
    StartWorld Open(const game::UserData& record) { return StartWorld(record, GetParam()); }
    static UiRect Rect(StartWorld& w, const std::string& path) { return RectOf(w.Find(path)); }
    static void OpenFromMenu(StartWorld& w, const char* button, const char* panel) {
        w.RunLoading();
        w.Advance(1.0f);
        ASSERT_TRUE(w.TapOn(std::string("/Canvas/MainPanel/") + button)) << button;
        w.Advance(0.5f);
        ASSERT_TRUE(w.Shown(panel)) << panel;
    }
};

// The life bar of the target under fire sits below the level bar, the score and the money.
TEST_P(ScreenLayout, TheLifeBarClearsTheHudStrip) {
    StartWorld w = Open(Player(1, 999));
    w.RunLoading();
    ASSERT_TRUE(w.Shoot());
    w.Advance(0.6f);
    ASSERT_TRUE(w.Shown("/Canvas/Hud/TargetLifeBar")) << "the next target is up with its life bar";
    const UiRect bar = Rect(w, "/Canvas/Hud/TargetLifeBar");
    for (const std::string& hud : kHudStrip) EXPECT_FALSE(Overlap(bar, Rect(w, hud))) << hud;
    ExpectTextFits(*w.Find("/Canvas/Hud"));
}

// In play the pill holds the total and the level's count side by side; a three-digit total and a
// two-digit count do not run into each other.
TEST_P(ScreenLayout, TheTotalAndTheLevelsGemsShareThePill) {
    StartWorld w = Open(Player(1, 999));
    w.RunLoading();
    ASSERT_TRUE(w.Shoot());
    const std::string money = "/Canvas/Hud/Money/";
    ASSERT_TRUE(w.Shown(money + "InGame/Held"));
    EXPECT_EQ(w.Text(money + "InGame/Held"), "999");
    auto* count = w.Find(money + "InGame")->GetComponent<platform::TextLabel>();
    count->SetText("+12");
    auto* held = w.Find(money + "InGame/Held")->GetComponent<platform::TextLabel>();
    const float room = w.Find(money + "InGame")->GetComponent<platform::RectTransform>()->size().x;
    EXPECT_LE(count->PreferredSize().x + held->PreferredSize().x + 8.0f, room);
    EXPECT_FALSE(Overlap(Rect(w, money + "InGame"), Rect(w, money + "Diamond")));
    for (const char* label : {"InGame", "InGame/Held"})
        EXPECT_GE(WorstContrast(w, *w.Find(money + label)), Needed(*w.Find(money + label))) << label;
}

// Equipped, owned and for-sale tiles, each shown selected and at rest: every label on a tile reads
// against the tile, and only a tile for sale shows a gem and a price.
TEST_P(ScreenLayout, WeaponTilesReadSelectedOrNotAndOnlyTilesForSaleShowAPrice) {
    game::UserData record = Player(2, 0);
    record.unlockedGunIDs = {1, 2};
    StartWorld w = Open(record);
    OpenFromMenu(w, "GunButton", "/Canvas/WeaponShop");
    for (const char* selected : {"Icon1", "Icon2", "Icon3"}) {
        ASSERT_TRUE(w.TapOn(kShop + selected));
        for (const char* tile : {"Icon1", "Icon2", "Icon3"}) {
            platform::GameObject* t = w.Find(kShop + tile);
            for (auto* label : t->GetComponentsInChildren<platform::TextLabel>(false))
                EXPECT_GE(WorstContrast(w, label->gameObject()), Needed(label->gameObject()))
                    << label->gameObject().Path() << " \"" << label->text << "\" with " << selected
                    << " selected";
        }
    }
    EXPECT_FALSE(w.Shown(kShop + "Icon2/Diamond"));
    EXPECT_FALSE(w.Shown(kShop + "Icon2/Price"));
    EXPECT_TRUE(w.Shown(kShop + "Icon3/Diamond"));
    EXPECT_TRUE(w.Shown(kShop + "Icon3/Price"));
    ExpectTextFits(*w.Find("/Canvas/WeaponShop"));
}

// A weapon just bought is owned at once on its tile: no gem, no price, "Owned".
TEST_P(ScreenLayout, ABoughtWeaponsTileShowsOwnedAtOnce) {
    StartWorld w = Open(Player(2, 100));
    OpenFromMenu(w, "GunButton", "/Canvas/WeaponShop");
    ASSERT_TRUE(w.TapOn(kShop + "Icon3"));
    ASSERT_TRUE(w.TapOn(kShop + "ActionButton"));
    ASSERT_EQ(w.Text(kShop + "ActionButton"), "Use") << "the buy went through";
    EXPECT_FALSE(w.Shown(kShop + "Icon3/Diamond"));
    EXPECT_FALSE(w.Shown(kShop + "Icon3/Price"));
    EXPECT_TRUE(w.Shown(kShop + "Icon3/Owned"));
    EXPECT_TRUE(w.Shown(kShop + "Icon1/Using"));
}

// "Not enough gems" covers neither Close, the action button nor a tile, and reads on its box.
TEST_P(ScreenLayout, NotEnoughGemsCoversNoControl) {
    StartWorld w = Open(Player(2, 0));
    OpenFromMenu(w, "GunButton", "/Canvas/WeaponShop");
    ASSERT_TRUE(w.TapOn(kShop + "Icon3"));
    ASSERT_TRUE(w.TapOn(kShop + "ActionButton"));
    ASSERT_TRUE(w.Shown(kShop + "Notice"));
    const UiRect notice = Rect(w, kShop + "Notice");
    EXPECT_FALSE(Overlap(notice, Rect(w, "/Canvas/WeaponShop/CloseBtn")));
    EXPECT_FALSE(Overlap(notice, Rect(w, kShop + "ActionButton")));
    EXPECT_FALSE(Overlap(notice, Rect(w, "/Canvas/WeaponShop/Title")));
    for (int i = 1; i <= 7; ++i)
        EXPECT_FALSE(Overlap(notice, Rect(w, kShop + "Icon" + std::to_string(i)))) << "Icon" << i;
    EXPECT_GE(WorstContrast(w, *w.Find(kShop + "Notice")), Needed(*w.Find(kShop + "Notice")));
    ExpectTextFits(*w.Find(kShop + "Notice"));
}

// The settings panel's Close stands clear of the level bar, the money and the panel's own rows.
TEST_P(ScreenLayout, SettingsCloseClearsTheHudAndTheRows) {
    StartWorld w = Open(Player(2));
    OpenFromMenu(w, "SettingButton", "/Canvas/Settings");
    const UiRect close = Rect(w, "/Canvas/Settings/CloseBtn");
    for (const std::string& hud : kHudStrip) EXPECT_FALSE(Overlap(close, Rect(w, hud))) << hud;
    for (const char* row : {"Title", "Music", "Sound", "Vibrate", "RateUs", "Version"})
        EXPECT_FALSE(Overlap(close, Rect(w, std::string("/Canvas/Settings/") + row))) << row;
    EXPECT_TRUE(w.TapOn("/Canvas/Settings/CloseBtn"));
    EXPECT_FALSE(w.Shown("/Canvas/Settings"));
    ExpectTextFits(*w.Find("/Canvas/Hud"));
}

// Where the equipped gun is drawn on the screen (canvas pixels, bottom-left origin).
UiRect GunOnScreen(StartWorld& w) {
    platform::Camera* camera = platform::Camera::main(w.world());
    EXPECT_NE(camera, nullptr);
    const glm::vec2 screen = w.engine->playArea().size;
    UiRect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (auto* mesh : w.Find("/Player/Weapons")->GetComponentsInChildren<platform::MeshRenderer>(false)) {
        if (mesh->gameObject().name() == "MuzzleFlash" || mesh->gameObject().name() == "GunSmoke") continue;
        const glm::mat4 toWorld = mesh->gameObject().transform().WorldMatrix();
        for (const auto& v : mesh->BuildMesh().vertices) {
            const glm::vec3 p =
                camera->WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(v.position, 1.0f)), screen);
            const glm::vec2 up{p.x, screen.y - p.y};
            box.min = glm::min(box.min, up);
            box.max = glm::max(box.max, up);
        }
    }
    return box;
}

// The first level's "Avoid the obstacles!" stands on its own backing, clear of the gun and the HUD.
TEST_P(ScreenLayout, TheAvoidHintReadsClearOfTheGun) {
    StartWorld w = Open(Player(1));
    w.RunLoading();
    ASSERT_TRUE(w.Shoot());
    w.Advance(0.6f);
    ASSERT_TRUE(w.Shown("/Canvas/Hints/Avoid"));
    const UiRect hint = Rect(w, "/Canvas/Hints/Avoid");
    const UiRect gun = GunOnScreen(w);
    ASSERT_GT(gun.size().x, 10.0f) << "the gun is on screen";
    EXPECT_FALSE(Overlap(hint, gun)) << "gun x " << gun.min.x << ".." << gun.max.x << " y " << gun.min.y
                                     << ".." << gun.max.y;
    for (const std::string& hud : kHudStrip) EXPECT_FALSE(Overlap(hint, Rect(w, hud))) << hud;
    if (w.Shown("/Canvas/Hud/TargetLifeBar")) {
        EXPECT_FALSE(Overlap(hint, Rect(w, "/Canvas/Hud/TargetLifeBar")));
    }
    EXPECT_GE(WorstContrast(w, *w.Find("/Canvas/Hints/Avoid")), Needed(*w.Find("/Canvas/Hints/Avoid")));
    ExpectTextFits(*w.Find("/Canvas/Hints"));
}

// Each row's percentage, "100.00 %" at the widest, fits inside its ring's hole.
TEST_P(ScreenLayout, APercentageStaysInsideItsRing) {
    StartWorld w = Open(Player(12, 40, 400));
    OpenFromMenu(w, "AchievementButton", "/Canvas/Achievements");
    auto* manager = game::AchievementManager::Instance();
    const UiRect viewport = Rect(w, "/Canvas/Achievements/List");
    std::size_t checked = 0;
    for (const auto& item : manager->allItems) {
        platform::GameObject& row = item->gameObject();
        // Rows in sight: the others are clipped away until scrolled to, with the same layout.
        if (!row.activeSelf() || !viewport.Contains(RectOf(&row).center())) continue;
        auto* ring = row.Find("Circle")->GetComponent<platform::CircleFill>();
        platform::GameObject* percent = row.Find("Circle/Percent");
        auto* label = percent->GetComponent<platform::TextLabel>();
        label->SetText("100.00 %");
        const UiRect ringRect = RectOf(&ring->gameObject()), box = RectOf(percent);
        const float scale =
            ringRect.size().x / ring->gameObject().GetComponent<platform::RectTransform>()->size().x;
        const float hole = 0.5f * ringRect.size().x - ring->thickness * scale;
        // The text's own extent, centred in its box.
        const glm::vec2 half = 0.5f * label->PreferredSize() * scale;
        EXPECT_LE(glm::length(half), hole + 0.5f) << item->codeName << ": the text reaches the ring";
        EXPECT_LE(half.x * 2.0f, box.size().x + 0.5f) << item->codeName;
        EXPECT_LT(glm::length(box.center() - ringRect.center()), 1.0f) << item->codeName;
        EXPECT_GE(WorstContrast(w, *percent), Needed(*percent)) << item->codeName;
        ++checked;
    }
    EXPECT_GE(checked, 5u);
}

// Scrolled with the wheel as far as it goes, the list stops with its last row at the bottom of the
// viewport; closed and opened again, it shows its top, where the rewards waiting to be claimed are.
TEST_P(ScreenLayout, TheAchievementListStopsAtItsEndAndReopensAtTheTop) {
    StartWorld w = Open(Player(12, 40, 400));
    OpenFromMenu(w, "AchievementButton", "/Canvas/Achievements");
    platform::GameObject* listObject = w.Find("/Canvas/Achievements/List");
    auto* list = listObject->GetComponent<platform::ScrollList>();
    const UiRect viewport = RectOf(listObject);
    const std::optional<glm::vec2> over = w.ScreenCentre("/Canvas/Achievements/List");
    ASSERT_TRUE(over);
    for (int i = 0; i < 40; ++i) {
        w.engine->input().Wheel(*over, -3.0f);
        w.Step();
    }
    w.Advance(1.5f);
    ASSERT_GT(list->offset(), 0.0f) << "the list is longer than its viewport and scrolled";
    ASSERT_TRUE(list->content);
    platform::GameObject* content = &list->content->gameObject();
    platform::GameObject* last = nullptr;
    for (std::size_t i = 0; i < content->childCount(); ++i)
        if (content->GetChild(i)->activeSelf()) last = content->GetChild(i);
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(RectOf(last).min.y, viewport.min.y, 1.0f) << "the last row ends at the viewport's bottom";

    ASSERT_TRUE(w.TapOn("/Canvas/Achievements/CloseBtn"));
    ASSERT_FALSE(w.Shown("/Canvas/Achievements"));
    ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/AchievementButton"));
    w.Step();
    EXPECT_EQ(list->offset(), 0.0f);
    platform::GameObject* first = nullptr;
    for (std::size_t i = 0; i < content->childCount() && !first; ++i)
        if (content->GetChild(i)->activeSelf()) first = content->GetChild(i);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(RectOf(first).max.y, viewport.max.y, 1.0f) << "the first row at the top";
    EXPECT_TRUE(first->Find("ClaimButton")->activeSelf()) << "a reward waiting is in sight";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayout, ::testing::ValuesIn(menu_test::kLayoutScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.window.x) + "x" +
                                    std::to_string(info.param.window.y);
                         });

}  // namespace
