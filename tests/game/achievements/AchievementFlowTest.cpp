// The achievements in the shipped start scene, through play and taps: a goal reached by destroying
// targets shows with the dot at the next level start, its claim pays and is saved, and after a restart
// from the saved file its row sits at the bottom without a claim button.
#include <gtest/gtest.h>

#include "game/achievements/AchievementItem.hpp"
#include "game/achievements/AchievementManager.hpp"
#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataManager.hpp"
#include "tests/support/StartSceneRun.hpp"

namespace {

using game::AchievementItem;

// The first goal over destroyed targets: one destroyed target reaches it.
AchievementItem* FirstTargetGoal() {
    AchievementItem* first = nullptr;
    for (const auto& ref : game::AchievementManager::Instance()->allItems)
        if (ref->KeyToWatch() == game::AchievementKey::Target &&
            (!first || ref->goalToReach < first->goalToReach))
            first = ref.Get();
    return first;
}

// The last shown row of the list, bottom of the list.
platform::GameObject* BottomRow() {
    platform::GameObject* content = game::AchievementManager::Instance()->listRoot.Get();
    platform::GameObject* last = nullptr;
    for (std::size_t i = 0; i < content->childCount(); ++i)
        if (content->GetChild(i)->activeSelf()) last = content->GetChild(i);
    return last;
}

TEST(AchievementFlow, GoalReachedInPlayIsClaimedSavedAndSinksAfterARestart) {
    testing_support::StartSceneRun run;
    run.RunLoading();
    AchievementItem* goal = FirstTargetGoal();
    ASSERT_NE(goal, nullptr);
    ASSERT_EQ(goal->goalToReach, 1) << "the shipped list starts the target goals at 1";
    EXPECT_FALSE(run.Find("/Canvas/MainPanel/AchievementButton/NotifyDot")->activeSelf());

    auto* store = game::UserDataManager::Instance();
    ASSERT_TRUE(run.Play([&] { return store->PlayerLevel() == 2; }, 120));
    // The next level start refreshes the list: the goal is reached, waiting, and the dot shows.
    ASSERT_TRUE(run.Play([&] { return goal->Achieved(); }, 30));
    EXPECT_TRUE(run.Find("/Canvas/MainPanel/AchievementButton/NotifyDot")->activeSelf());
    EXPECT_EQ(goal->gameObject().GetSiblingIndex(), 0);

    run.Find("/Canvas/Achievements")->SetActive(true);
    run.Step();
    ASSERT_TRUE(goal->claimButton->activeInHierarchy());
    const int money = store->Money();
    run.Tap(goal->claimButton->Path());
    EXPECT_EQ(store->Money(), money + goal->reward);
    EXPECT_TRUE(goal->Claimed());
    EXPECT_FALSE(goal->claimButton->activeSelf());
    store->WaitForSaves();
    const auto saved = game::SaveLoad::Load(run.dir.str()).data;
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->money, money + goal->reward);
    EXPECT_EQ(saved->rewardClaimed, std::vector<std::string>{goal->codeName});
    const std::string code = goal->codeName;
    const int paid = money + goal->reward;

    run.Boot();
    run.RunLoading();
    run.Find("/Canvas/Achievements")->SetActive(true);
    run.Step();
    platform::GameObject* bottom = BottomRow();
    ASSERT_NE(bottom, nullptr);
    auto* row = bottom->GetComponent<AchievementItem>();
    EXPECT_EQ(row->codeName, code);
    EXPECT_TRUE(row->Claimed());
    EXPECT_FALSE(row->claimButton->activeSelf());
    EXPECT_EQ(game::UserDataManager::Instance()->Money(), paid);
}

}  // namespace
