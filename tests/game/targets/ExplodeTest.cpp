// Fragments: which set each broken target takes (per skin, including ids without a list of their own),
// the boss set reused by two bosses of one type, pieces exploding late, fading and switching off, and
// running out of sets or naming a boss type without one.
#include <gtest/gtest.h>

#include "game/targets/BossShapeController.hpp"
#include "platform/physics/Demolition.hpp"
#include "platform/physics/RigidBody.hpp"
#include "tests/game/targets/TargetsFixture.hpp"
#include "tests/support/LogCapture.hpp"

namespace targets_test {
namespace {

using platform::GameObject;

struct SkinCase {
    int skin;
    const char* list;  // the folder of the sets under the manager
};

class FragmentsBySkin : public TargetsLevel, public ::testing::WithParamInterface<SkinCase> {};

// Both normal targets of the level take the next set of the skin's list; the boss takes its own set and
// leaves the counter alone.
TEST_P(FragmentsBySkin, EachBrokenTargetTakesTheNextSetOfTheSkinsList) {
    const SkinCase c = GetParam();
    StartLevel(c.skin);
    const std::string list = std::string("/ExplodeManager/") + c.list;
    EXPECT_EQ(explode().curID, 0);
    for (int i = 0; i < 3; ++i) Shoot(Station(1), 1.0f);
    EXPECT_EQ(explode().curID, 1);
    EXPECT_TRUE(Find(list + "/Set0")->activeSelf());
    EXPECT_FALSE(Find(list + "/Set1")->activeSelf());
    EXPECT_EQ(Find(list + "/Set0")->transform().position(),
              Station(1).gameObject().Find("Target")->transform().position());
    Advance(1.0f);
    Shoot(Station(2), 1.0f);
    EXPECT_EQ(explode().curID, 2);
    EXPECT_TRUE(Find(list + "/Set1")->activeSelf());
    Advance(1.0f);
    Shoot(Station(3), 2.0f);
    EXPECT_EQ(explode().curID, 2);
    EXPECT_TRUE(Find("/ExplodeManager/Bosses/Boss0")->activeSelf());
    // No other list was touched.
    for (const char* other : {"Bullseye01", "Bullseye02", "Cake", "Tomato", "IceCream"})
        EXPECT_EQ(Find(std::string("/ExplodeManager/") + other + "/Set0")->activeSelf(),
                  std::string(other) == c.list)
            << other;
}

INSTANTIATE_TEST_SUITE_P(Skins, FragmentsBySkin,
                         ::testing::Values(SkinCase{0, "Bullseye01"}, SkinCase{1, "Bullseye01"},
                                           SkinCase{2, "Bullseye02"}, SkinCase{3, "Bullseye03"},
                                           SkinCase{4, "Bullseye04"}, SkinCase{5, "Hamburger"},
                                           SkinCase{6, "Cake"}, SkinCase{7, "Tomato"}, SkinCase{8, "Pumpkin"},
                                           SkinCase{9, "IceCream"}, SkinCase{10, "Bullseye01"}),
                         [](const auto& info) { return "skin" + std::to_string(info.param.skin); });

class Fragments : public TargetsLevel {};

TEST_F(Fragments, PiecesExplodeAfterTheDelayFadeAndSwitchOff) {
    StartLevel();
    for (int i = 0; i < 3; ++i) Shoot(Station(1), 1.0f);
    GameObject* set = Find("/ExplodeManager/Bullseye01/Set0");
    auto* root = set->GetComponent<platform::FragmentRoot>();
    const auto pieces = root->Pieces();
    ASSERT_EQ(pieces.size(), 3u);
    for (auto* p : pieces) {
        EXPECT_TRUE(p->isFading());
        EXPECT_EQ(p->gameObject().GetComponent<platform::RigidBody>()->velocity(),
                  glm::vec3(0.0f));  // deferred push
    }
    engine->Step(kDt);
    EXPECT_GT(glm::length(pieces[0]->gameObject().GetComponent<platform::RigidBody>()->velocity()), 0.5f);
    Advance(0.75f);  // fade delay 0.5 s, then 0.5 s of fading
    const float alpha = pieces[0]->gameObject().GetComponent<PieceAlpha>()->alpha;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    Advance(0.5f);
    for (auto* p : pieces) {
        EXPECT_TRUE(p->fadedOut());
        EXPECT_FALSE(p->gameObject().activeSelf());
        EXPECT_EQ(p->gameObject().GetComponent<PieceAlpha>()->alpha, 0.0f);
    }
    EXPECT_TRUE(set->activeSelf());  // a used set is left where it is
}

TEST_F(Fragments, BossPiecesAreNotFaded) {
    StartLevel();
    for (int i = 0; i < 3; ++i) Shoot(Station(1), 1.0f);
    Advance(1.0f);
    Shoot(Station(2), 1.0f);
    Advance(1.0f);
    Shoot(Station(3), 2.0f);
    Advance(3.0f);
    for (auto* p : Find("/ExplodeManager/Bosses/Boss0")->GetComponent<platform::FragmentRoot>()->Pieces()) {
        EXPECT_FALSE(p->isFading());
        EXPECT_TRUE(p->gameObject().activeSelf());
    }
}

TEST_F(Fragments, TwoBossesOfOneTypeShareTheirSet) {
    StartLevel(1, 1);  // player level 2 plays the level of two bosses, both of type 1
    GameObject* set = Find("/ExplodeManager/Bosses/Boss1");
    auto* root = set->GetComponent<platform::FragmentRoot>();
    Shoot(Station(1, "TwoBosses"), 2.0f);
    EXPECT_TRUE(set->activeSelf());
    EXPECT_EQ(set->transform().position().z, 9.0f);
    Advance(1.0f);  // the pieces fly away from the first boss
    const glm::vec3 flown = root->Pieces()[0]->transform().position();
    EXPECT_GT(glm::distance(flown, set->transform().position() + glm::vec3(-0.4f, 1.5f, 0.0f)), 0.2f);

    Shoot(Station(2, "TwoBosses"), 2.0f);
    EXPECT_EQ(set->transform().position().z, 18.0f);
    // Initialised again: every piece back in its resting place, now at the second boss.
    const auto pieces = root->Pieces();
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const glm::vec3 expected = glm::vec3((static_cast<float>(k) - 1.0f) * 0.4f, 1.5f, 18.0f);
        EXPECT_NEAR(glm::distance(pieces[k]->transform().position(), expected), 0.0f, 1e-4f) << k;
    }
    EXPECT_EQ(explode().curID, 0);
    EXPECT_FALSE(Find("/ExplodeManager/Bosses/Boss0")->activeSelf());
}

TEST_F(Fragments, RunningPastTheListBreaksTheTargetWithoutFragmentsAndWarnsOnce) {
    StartLevel(7);
    explode().FragmentRoot.resize(1);  // as a list one set too short would be
    testing_support::LogCapture logs;
    for (int i = 0; i < 3; ++i) Shoot(Station(1), 1.0f);
    Advance(1.0f);
    Take();
    Shoot(Station(2), 1.0f);
    EXPECT_EQ(Take(), (Log{"OnGameScoreUpdated", "OnDestroyTarget", "OnHitTarget"}));
    EXPECT_FALSE(Station(2).gameObject().Find("Target/Tomato")->activeSelf());
    EXPECT_EQ(explode().curID, 2);
    EXPECT_FALSE(Find("/ExplodeManager/Tomato/Set1")->activeSelf());
    explode().Explode(Station(2).transform());  // and again: still no second warning
    int warnings = 0;
    for (const auto& line : logs.Lines()) warnings += line.find("no fragment set") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    Advance(1.0f);
    EXPECT_EQ(hub->currentTargetID, 3);  // the game went on
}

TEST_F(Fragments, ABossTypeWithoutASetBreaksTheBossAndCompletesTheLevel) {
    StartLevel();
    Find("/LevelManager/Levels/Main/Station3/Boss")->GetComponent<game::BossShapeController>()->bossType = 7;
    testing_support::LogCapture logs;
    for (int i = 0; i < 3; ++i) Shoot(Station(1), 1.0f);
    Advance(1.0f);
    Shoot(Station(2), 1.0f);
    Advance(1.0f);
    Take();
    Shoot(Station(3), 2.0f);
    EXPECT_EQ(Take(), (Log{"OnGameScoreUpdated", "OnDestroyTarget", "OnLevelComplete", "OnHitTarget"}));
    EXPECT_FALSE(Find("/LevelManager/Levels/Main/Station3/Boss")->activeSelf());
    EXPECT_FALSE(Find("/ExplodeManager/Bosses/Boss0")->activeSelf());
    EXPECT_TRUE(logs.Contains("no boss fragment set for boss type 7"));
}

}  // namespace
}  // namespace targets_test
