// The achievements list headless on a small list built in code: progress per key, the next open goal of
// each key, row order, the dot, the list height, claiming (paid once, saved, reported), and rows built
// under a hidden panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/achievements/AchievementItem.hpp"
#include "game/achievements/AchievementManager.hpp"
#include "game/achievements/AchievementsPanel.hpp"
#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "platform/Engine.hpp"
#include "platform/anim/TransitionSet.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CircleFill.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"
#include "tests/support/HubWorld.hpp"
#include "tests/support/JsonLines.hpp"
#include "tests/support/ListOf.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Sets some of the store's progress as a loaded record would: the store's lists change only that way.
template <class Change>
void Restore(game::UserDataManager& store, Change change) {
    // Works on a copy of the whole record, so the fields that `change` leaves alone go back with
    // the values they had.
    game::UserData record = store.Record();
    change(record);
    store.Restore(std::move(record));
}

using game::AchievementItem;
using game::AchievementItemData;
using game::AchievementKey;

// The height of 100 is what the list height is counted in: ten rows' worth is 1000.
constexpr glm::vec2 kRow{400.0f, 100.0f};
const glm::vec4 kOpen{0.2f, 0.2f, 0.4f, 1.0f}, kReached{0.1f, 0.8f, 0.3f, 1.0f};

// Leaves `hidden` and `nextToReveal` at their defaults; a test that needs them sets them on the
// result.
AchievementItemData Goal(const char* code, AchievementKey key, int goal, int reward = 10) {
    AchievementItemData d;
    d.codeName = code;
    d.description = std::string("goal ") + code;
    d.keyToWatch = key;
    d.goalToReach = goal;
    d.reward = reward;
    return d;
}

// A hub world with the smallest scene the achievements manager can run on: a panel holding the
// list's content and the row template, the notify dot, and the manager wired to them. The helpers
// below find rows by code name and read what the player would see, so the tests need not know the
// row's inner objects.
struct ListWorld : testing_support::HubWorld {
    game::AchievementManager* list = nullptr;
    platform::GameObject* panel = nullptr;
    platform::GameObject* content = nullptr;
    platform::GameObject* dot = nullptr;

    platform::GameObject* Child(const std::string& name, platform::GameObject* parent) {
        return world().CreateObject(name, parent, scene);
    }

    explicit ListWorld(std::vector<AchievementItemData> goals, bool panelShown = true) {
        panel = Child("Panel", nullptr);
        // Set before anything is created under the panel, so with `panelShown` false the rows are
        // built beneath a hidden parent from the start.
        panel->SetActive(panelShown);
        content = Child("Content", panel);
        content->AddComponent<platform::RectTransform>();
        // The template hangs under the panel, not under the content, so it is never among the
        // children that Order() walks.
        platform::GameObject* row = BuildRowTemplate(panel);
        dot = Child("Dot", nullptr);
        dot->AddComponent<platform::TweenAnimation>()->kind = platform::TweenAnimation::Kind::Scale;
        dot->SetActive(false);

        platform::GameObject* owner = Child("AchievementManager", nullptr);
        owner->SetActive(false);  // wired first, woken at the end as the scene loader does
        list = owner->AddComponent<game::AchievementManager>();
        list->listRoot = content;
        list->itemTemplate = row;
        list->notifyDot = dot;
        list->allData = std::move(goals);
        // Waking the manager builds one row for each definition, so `allData` has to be filled by
        // now. The rows are not refreshed yet: tests call UpdateList() or raise an event for that.
        owner->SetActive(true);
        // Drops what was logged during set-up, so that counts of events cover only the test's own
        // actions.
        log.clear();
    }

    // The object names are part of the contract: the helpers below look up "Circle",
    // "Circle/Percent" and "Bg" by path, so renaming one here means changing it there too.
    platform::GameObject* BuildRowTemplate(platform::GameObject* parent) {
        platform::GameObject* row = Child("Row", parent);
        // Switched off before its components are added, so the item on the template does not wake
        // as if it were a row of the list.
        row->SetActive(false);
        auto* rect = row->AddComponent<platform::RectTransform>();
        rect->layout.sizeDelta = kRow;
        auto* item = row->AddComponent<AchievementItem>();
        item->defaultColor = kOpen;
        item->achievedColor = kReached;
        row->AddComponent<platform::TransitionSet>();
        platform::GameObject* name = Child("Name", row);
        name->AddComponent<platform::TextLabel>();
        name->AddComponent<platform::LocalizedText>();
        Child("Bg", row)->AddComponent<platform::BoxShape>();
        platform::GameObject* circle = Child("Circle", row);
        circle->AddComponent<platform::CircleFill>();
        Child("Percent", circle)->AddComponent<platform::TextLabel>();
        Child("ClaimButton", row)->AddComponent<platform::Button>();
        return row;
    }

    // Searches the manager's own list, so hidden rows are found as well. An unknown code is
    // reported and gives null, which the helpers below use unchecked: pass only codes the test has
    // defined.
    AchievementItem* Row(const std::string& code) {
        for (const auto& ref : list->allItems)
            if (ref && ref->codeName == code) return ref.Get();
        ADD_FAILURE() << "no row " << code;
        return nullptr;
    }
    bool Shown(const std::string& code) { return Row(code)->gameObject().activeSelf(); }
    bool ClaimShown(const std::string& code) { return Row(code)->claimButton->activeSelf(); }
    float Fill(const std::string& code) {
        return Row(code)->gameObject().Find("Circle")->GetComponent<platform::CircleFill>()->fillAmount;
    }
    std::string Percent(const std::string& code) {
        return Row(code)->gameObject().Find("Circle/Percent")->GetComponent<platform::TextLabel>()->text;
    }
    glm::vec4 Colour(const std::string& code) {
        return Row(code)->gameObject().Find("Bg")->GetComponent<platform::BoxShape>()->color;
    }
    // Code names of the shown rows, top to bottom.
    std::vector<std::string> Order() {
        // Child order is the order on screen, so moving a row shows up here; rows that are
        // switched off are left out.
        std::vector<std::string> out;
        for (std::size_t i = 0; i < content->childCount(); ++i) {
            platform::GameObject* o = content->GetChild(i);
            if (o->activeSelf()) out.push_back(o->GetComponent<AchievementItem>()->codeName);
        }
        return out;
    }
    // Goes through the button's click, so the listener the row put on it is tested along with the
    // claim.
    void Claim(const std::string& code) { Row(code)->claimButton->GetComponent<platform::Button>()->Click(); }
    // Can only raise the level, one LevelUp() at a time; a level at or below the current one
    // changes nothing.
    void SetLevel(int level) {
        while (store->PlayerLevel() < level) store->LevelUp();
    }
    game::UserData OnDisk() {
        // Saves finish in the background, so reading without this wait could find an older file.
        // If nothing can be loaded, a default record is returned and the test fails on its values.
        store->WaitForSaves();
        return game::SaveLoad::Load(dir.str()).data.value_or(game::UserData{});
    }
    // The claims analytics has been told of.
    std::vector<nlohmann::json> Claims() {
        return testing_support::ReadJsonLines(dir.str() + "/analytics/standard.jsonl");
    }
    float ListHeight() { return content->GetComponent<platform::RectTransform>()->sizeDelta().y; }
};

// ---- progress per key -------------------------------------------------------------------------------

struct KeyCase {
    // Also becomes the test's name through the generator at the end of the suite, so it may hold
    // only letters, digits and underscores.
    const char* name;
    AchievementKey key;
    std::function<void(game::UserDataManager&)> progress;
    int current;
};

class ProgressOfKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ProgressOfKey, ReadsItsStoreValue) {
    const KeyCase& c = GetParam();
    // The goal of 1000 is far above every case's value, so the circle stays partly filled and
    // shows the exact ratio: a high score of 250 gives 0.25.
    ListWorld w({Goal("G", c.key, 1000)});
    c.progress(*w.store);
    w.list->UpdateList();
    EXPECT_EQ(w.Row("G")->current, c.current);
    EXPECT_FLOAT_EQ(w.Fill("G"), static_cast<float>(c.current) / 1000.0f);
}

// The level case expects 3 after two LevelUp() calls because a new store starts at level 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, ProgressOfKey,
    ::testing::Values(
        KeyCase{"ScoreIsTheHighScore", AchievementKey::Score, [](auto& s) { s.SetHighScore(250); }, 250},
        KeyCase{"LevelIsThePlayerLevel", AchievementKey::Level, [](auto& s) { s.LevelUp(), s.LevelUp(); }, 3},
        KeyCase{"GemIsTheGemCounter", AchievementKey::Gem,
                [](auto& s) { Restore(s, [](game::UserData& r) { r.gemHit = 7; }); }, 7},
        KeyCase{"DayIsTheDaysPlayed", AchievementKey::Day,
                [](auto& s) { Restore(s, [](game::UserData& r) { r.dayPlayed = 4; }); }, 4},
        KeyCase{"TargetSumsEveryWeapon", AchievementKey::Target,
                [](auto& s) {
                    // The counts lie in scattered slots, with zeros between and one in the last
                    // slot, so a sum that stops early or reads one weapon misses 10 = 1 + 2 + 3 +
                    // 4.
                    Restore(s, [](game::UserData& r) {
                        r.targetDestroyByGunIDs = {1, 2, 0, 3, 0, 0, 0, 0, 0, 4};
                    });
                },
                10}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the next open goal, order, dot ---------------------------------------------------------------------

TEST(AchievementList, LevelGoalsShowOnlyTheNextOpenOneThenTheReachedOnTop) {
    ListWorld w({Goal("L5", AchievementKey::Level, 5), Goal("L10", AchievementKey::Level, 10),
                 Goal("L20", AchievementKey::Level, 20)});
    // Level 3 reaches none of the goals. The nearest, 5, is the only one shown, at 3 / 5 = 60 %,
    // and the other two wait hidden.
    w.SetLevel(3);
    w.list->UpdateList();
    EXPECT_EQ(w.Order(), (std::vector<std::string>{"L5"}));
    EXPECT_FLOAT_EQ(w.Fill("L5"), 0.6f);
    EXPECT_EQ(w.Percent("L5"), "60.00 %");
    EXPECT_EQ(w.Colour("L5"), kOpen);
    EXPECT_FALSE(w.ClaimShown("L5"));
    EXPECT_FALSE(w.dot->activeSelf());

    // At level 5 the first goal is reached and stays on show for its claim, while the next one
    // opens at 5 / 10 = 50 %. The third still waits behind it.
    w.SetLevel(5);
    w.list->UpdateList();
    EXPECT_EQ(w.Order(), (std::vector<std::string>{"L5", "L10"}));
    EXPECT_FALSE(w.Shown("L20"));
    EXPECT_TRUE(w.ClaimShown("L5"));
    EXPECT_EQ(w.Colour("L5"), kReached);
    EXPECT_EQ(w.Percent("L5"), "100.00 %");
    EXPECT_EQ(w.Percent("L10"), "50.00 %");
    EXPECT_TRUE(w.dot->activeSelf());
    EXPECT_TRUE(w.dot->GetComponent<platform::TweenAnimation>()->IsPlaying());
    // The goal is recorded once and on disk, since every refresh saves.
    w.list->UpdateList();
    EXPECT_EQ(testing_support::ListOf(w.store->GoalAchieved()), std::vector<std::string>{"L5"});
    EXPECT_EQ(w.OnDisk().goalAchieved, std::vector<std::string>{"L5"});
}

TEST(AchievementList, GoalZeroIsReachedAtOnceWithAFullCircle) {
    // Progress of 0 towards a goal of 0 would be 0 / 0 as a plain ratio; the row has to come out
    // as reached and full instead.
    ListWorld w({Goal("Free", AchievementKey::Gem, 0)});
    w.list->UpdateList();
    EXPECT_TRUE(w.Row("Free")->Achieved());
    EXPECT_FLOAT_EQ(w.Fill("Free"), 1.0f);
    EXPECT_EQ(w.Percent("Free"), "100.00 %");
    EXPECT_TRUE(w.ClaimShown("Free"));
}

TEST(AchievementList, AlreadyClaimedGoalSitsAtTheBottomWithoutAButton) {
    ListWorld w({Goal("S1", AchievementKey::Score, 0), Goal("D9", AchievementKey::Day, 9),
                 Goal("G1", AchievementKey::Gem, 0)});
    // The claim enters the store after the rows were built, so it is the refresh that has to pick
    // it up. S1 is defined first and still ends last.
    Restore(*w.store, [](game::UserData& r) { r.rewardClaimed = {"S1"}; });
    w.list->UpdateList();
    EXPECT_EQ(w.Order(), (std::vector<std::string>{"G1", "D9", "S1"}));
    EXPECT_TRUE(w.Row("S1")->Claimed());
    EXPECT_FALSE(w.ClaimShown("S1"));
    EXPECT_TRUE(w.ClaimShown("G1"));
}

// Unclaimed reached rows: later definitions higher; claimed ones: later definitions lower; open rows
// keep their definition order between.
TEST(AchievementList, RowsOrderAsTheyAreMet) {
    // The rows are met in this order. U1 and then U2 go to the top, giving U2, U1; C1 and then C2
    // go to the bottom, giving C1, C2. U2 is reached and does not use up the one open row of its
    // key, so O2 shows, and O3 stays hidden behind O2.
    ListWorld w({Goal("C1", AchievementKey::Score, 0), Goal("U1", AchievementKey::Level, 0),
                 Goal("O1", AchievementKey::Gem, 5), Goal("C2", AchievementKey::Day, 0),
                 Goal("U2", AchievementKey::Target, 0), Goal("O2", AchievementKey::Target, 9),
                 Goal("O3", AchievementKey::Target, 99)});
    Restore(*w.store, [](game::UserData& r) { r.rewardClaimed = {"C1", "C2"}; });
    w.list->UpdateList();
    EXPECT_EQ(w.Order(), (std::vector<std::string>{"U2", "U1", "O1", "O2", "C1", "C2"}));
    EXPECT_FALSE(w.Shown("O3"));
}

TEST(AchievementList, RefreshWithNothingToClaimLeavesTheDotHidden) {
    ListWorld w({Goal("Done", AchievementKey::Level, 1), Goal("Open", AchievementKey::Level, 4)});
    Restore(*w.store, [](game::UserData& r) { r.rewardClaimed = {"Done"}; });
    // Shown by hand first, so the check proves that the refresh hides the dot and not merely that
    // it never appeared.
    w.dot->SetActive(true);
    w.list->UpdateList();
    EXPECT_FALSE(w.dot->activeSelf());
}

TEST(AchievementList, ShootingAtTheFirstStationHidesTheDot) {
    ListWorld w({Goal("Free", AchievementKey::Gem, 0)});
    w.list->UpdateList();
    ASSERT_TRUE(w.dot->activeSelf());
    // Firing at the second station comes first, to show that a shot alone does not hide the dot;
    // the station matters.
    w.hub->currentTargetID = 2;
    w.hub->PlayerFire();
    EXPECT_TRUE(w.dot->activeSelf());
    w.hub->currentTargetID = 1;
    w.hub->PlayerFire();
    EXPECT_FALSE(w.dot->activeSelf());
}

struct HeightCase {
    // Reached goals, all unclaimed; each one is shown, however many share a key.
    int reached;
    int openKeys;  // keys with one open goal each (a second open goal per key stays hidden)
    // The expected height in rows: `reached` + `openKeys` + 5. For 3 reached and 2 open that is
    // 10, a height of 1000.
    float rows;
};

class ListHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(ListHeight, IsRowHeightTimesShownPlusFive) {
    const HeightCase c = GetParam();
    std::vector<AchievementItemData> goals;
    const AchievementKey keys[] = {AchievementKey::Score, AchievementKey::Level, AchievementKey::Gem,
                                   AchievementKey::Day, AchievementKey::Target};
    // The keys repeat after five, so with six reached goals the first and the last share the Score
    // key.
    for (int i = 0; i < c.reached; ++i)
        goals.push_back(Goal(("R" + std::to_string(i)).c_str(), keys[i % 5], 0));
    // Indexes `keys` without wrapping, so a case may have at most 5 open keys. Of each pair the
    // goal of 1000 shows and the one of 2000 stays hidden, adding one row to the height and not
    // two.
    for (int i = 0; i < c.openKeys; ++i) {
        goals.push_back(Goal(("O" + std::to_string(i)).c_str(), keys[i], 1000));
        goals.push_back(Goal(("H" + std::to_string(i)).c_str(), keys[i], 2000));
    }
    ListWorld w(goals);
    w.list->UpdateList();
    EXPECT_FLOAT_EQ(w.ListHeight(), kRow.y * c.rows);
    EXPECT_FLOAT_EQ(w.content->GetComponent<platform::RectTransform>()->sizeDelta().x, kRow.x);
}

// The two cases that expect 11 reach it from different mixes, 1 + 5 and 6 + 0, so both kinds of
// row count alike. The empty list still keeps the height of five rows.
INSTANTIATE_TEST_SUITE_P(Counts, ListHeight,
                         ::testing::Values(HeightCase{0, 0, 5}, HeightCase{1, 5, 11}, HeightCase{6, 0, 11},
                                           HeightCase{3, 2, 10}));

// ---- claiming -----------------------------------------------------------------------------------------

TEST(AchievementClaim, PaysSavesReportsAndMovesTheRowDown) {
    ListWorld w({Goal("A", AchievementKey::Level, 0, 25), Goal("B", AchievementKey::Gem, 5)});
    w.list->UpdateList();
    // Amounts are compared with the money held before the claim, so the test does not depend on
    // what a new store starts with.
    const int money = w.store->Money();
    ASSERT_EQ(w.Order(), (std::vector<std::string>{"A", "B"}));
    // No UpdateList() follows: the payment, the row's move to the bottom, the hidden button and
    // the hidden dot all have to come from the press itself.
    w.Claim("A");
    EXPECT_EQ(w.store->Money(), money + 25);
    EXPECT_EQ(testing_support::ListOf(w.store->RewardClaimed()), std::vector<std::string>{"A"});
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "OnGemRewarded"), 1);
    EXPECT_FALSE(w.ClaimShown("A"));
    EXPECT_TRUE(w.Row("A")->Claimed());
    EXPECT_EQ(w.Order(), (std::vector<std::string>{"B", "A"}));
    EXPECT_FALSE(w.dot->activeSelf());
    const game::UserData saved = w.OnDisk();
    EXPECT_EQ(saved.money, money + 25);
    EXPECT_EQ(saved.rewardClaimed, std::vector<std::string>{"A"});
    const auto claims = w.Claims();
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]["achievement_id"], "A");
}

TEST(AchievementClaim, TwoPressesInOneFramePayOnce) {
    ListWorld w({Goal("A", AchievementKey::Level, 0, 25)});
    w.list->UpdateList();
    const int money = w.store->Money();
    // Fetched once before the first press, because that press hides the button. The second click
    // then reaches the same button with no frame in between, and must neither pay, raise the event
    // nor report again.
    auto* button = w.Row("A")->claimButton->GetComponent<platform::Button>();
    button->Click();
    button->Click();
    EXPECT_EQ(w.store->Money(), money + 25);
    EXPECT_EQ(testing_support::ListOf(w.store->RewardClaimed()), std::vector<std::string>{"A"});
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "OnGemRewarded"), 1);
    EXPECT_EQ(w.Claims().size(), 1u);
}

// Rows copied while the panel is hidden do not wake until it opens: they are listed all the same and
// their claim button works once the panel shows.
TEST(AchievementClaim, RowsBuiltUnderAHiddenPanelAreListedAndClaimable) {
    ListWorld w({Goal("A", AchievementKey::Level, 0, 25), Goal("B", AchievementKey::Gem, 5)},
                /*panelShown=*/false);
    // The manager lists the rows although none of them has woken, and each already knows its claim
    // button. That button stays hidden until a refresh finds the goal reached.
    ASSERT_EQ(w.list->allItems.size(), 2u);
    EXPECT_NE(w.Row("A")->claimButton.Get(), nullptr);
    EXPECT_FALSE(w.ClaimShown("A"));
    const int money = w.store->Money();
    w.panel->SetActive(true);
    w.list->UpdateList();
    ASSERT_TRUE(w.ClaimShown("A"));
    w.Claim("A");
    EXPECT_EQ(w.store->Money(), money + 25);
    // Building the row under the hidden panel and waking it later must leave a single listener
    // between them, not one each.
    EXPECT_EQ(w.Row("A")->claimButton->GetComponent<platform::Button>()->listenerCount(), 1u);
}

// ---- when the list refreshes --------------------------------------------------------------------------

TEST(AchievementRefresh, OnLevelStartAndWhenThePanelOpens) {
    ListWorld w({Goal("L2", AchievementKey::Level, 2)});
    // Hidden before the panel component is added, so the component first comes to life when the
    // panel is opened further down.
    w.panel->SetActive(false);
    w.panel->AddComponent<game::AchievementsPanel>();
    EXPECT_EQ(w.Percent("L2"), "");
    // The event alone refreshes the rows, with the panel still closed: level 1 of 2 reads as 50 %.
    w.hub->OnLevelAboutToStart.Raise(w.store->PlayerLevel());
    EXPECT_EQ(w.Percent("L2"), "50.00 %");
    w.store->LevelUp();
    w.panel->SetActive(false);
    // Opening the panel is the second way to a refresh; without it the row would still show the 50
    // % from before the level-up.
    w.panel->SetActive(true);
    EXPECT_EQ(w.Percent("L2"), "100.00 %");
    EXPECT_TRUE(w.dot->activeSelf());
}

TEST(AchievementRefresh, RowsTakeTheirDefinitionAndTranslationName) {
    AchievementItemData d = Goal("Sniper", AchievementKey::Score, 40, 7);
    // Set to something other than the defaults, like the fields around it, so a field not copied
    // to the row would be noticed.
    d.hidden = true;
    d.nextToReveal = "Marksman";
    ListWorld w({d});
    AchievementItem* row = w.Row("Sniper");
    EXPECT_EQ(row->gameObject().Find("Name")->GetComponent<platform::TextLabel>()->text, "goal Sniper");
    EXPECT_EQ(row->KeyToWatch(), AchievementKey::Score);
    EXPECT_EQ(row->goalToReach, 40);
    EXPECT_EQ(row->reward, 7);
    EXPECT_TRUE(row->hidden);
    EXPECT_EQ(row->nextToReveal, "Marksman");
    // The description is on the label as soon as the row is built, while the translation term is
    // checked only after a refresh.
    w.list->UpdateList();
    EXPECT_EQ(row->gameObject().Find("Name")->GetComponent<platform::LocalizedText>()->term,
              "CodeNames/Sniper");
}

TEST(AchievementItemDataDefaults, AreThoseOfANewDefinition) {
    const AchievementItemData d;
    EXPECT_EQ(d.codeName, "[Code Name]");
    EXPECT_EQ(d.description, "");
    EXPECT_EQ(d.keyToWatch, AchievementKey::Score);
    // A goal of 0 counts as reached at the first refresh, so a definition that leaves it at the
    // default can be claimed at once, for a reward of 0.
    EXPECT_EQ(d.goalToReach, 0);
    EXPECT_EQ(d.reward, 0);
    EXPECT_FALSE(d.hidden);
    EXPECT_EQ(d.nextToReveal, "[Code Name]");
}

}  // namespace
