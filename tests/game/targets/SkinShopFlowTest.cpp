// The skin shop in the shipped start scene, through taps: buy a skin at the menu, the next level's
// targets and fragment list wear it, and after a restart from the saved file the shop still shows it
// equipped.
#include <gtest/gtest.h>

#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/targets/ExplodeManager.hpp"
#include "game/targets/Target.hpp"
#include "game/targets/TargetItemButton.hpp"
#include "game/targets/TargetShapeController.hpp"
#include "tests/support/StartSceneRun.hpp"

namespace {

constexpr int kCake = 6;
const std::string kButton = "/Canvas/SkinShop/Grid/Skin6";

// The mark is looked up under the Cake button by its child name. activeSelf reads the mark's own
// switch, so the answer does not depend on whether the shop panel is open.
bool Marked(testing_support::StartSceneRun& run, const char* mark) {
    return run.Find(kButton + "/" + mark)->activeSelf();
}

TEST(SkinShopFlow, BoughtSkinDressesTheNextLevelAndSurvivesARestart) {
    testing_support::StartSceneRun run;
    run.RunLoading();
    auto* store = game::UserDataManager::Instance();
    const int price = run.Find(kButton)->GetComponent<game::TargetItemButton>()->cost;
    ASSERT_GT(price, 0);
    // UpdateMoney takes a change, not a balance, so this leaves exactly price + 7, and 7 remains
    // after the purchase.
    store->UpdateMoney(price + 7 - store->Money());

    run.Find("/Canvas/SkinShop")->SetActive(true);
    run.Step();
    EXPECT_TRUE(run.Find(kButton + "/Model")->activeInHierarchy());
    ASSERT_TRUE(Marked(run, "Price"));
    run.Tap(kButton);
    EXPECT_EQ(store->TargetID(), kCake);
    EXPECT_EQ(store->Money(), 7);
    EXPECT_TRUE(Marked(run, "Using"));
    EXPECT_FALSE(Marked(run, "Price"));
    // The file may only be read once pending saves have finished, otherwise the old skin could
    // still be in it.
    store->WaitForSaves();
    EXPECT_EQ(game::SaveLoad::Load(run.dir.str()).data->targetID, kCake);
    run.Tap("/Canvas/SkinShop/CloseBtn");
    EXPECT_FALSE(run.Find("/Canvas/SkinShop")->activeSelf());
    // activeInHierarchy also counts the parents, so closing the shop is enough to turn it false.
    EXPECT_FALSE(run.Find(kButton + "/Model")->activeInHierarchy());

    // Level 1 to its end, then the bot continues into level 2.
    auto* hub = game::GameManager::Instance();
    ASSERT_TRUE(run.Play([&] { return store->PlayerLevel() == 2; }, 120));
    // Reaching player level 2 is not enough. The shapes may be checked only when the level manager
    // exists, plays level 2, has called its first target and the loading panel is gone.
    ASSERT_TRUE(run.Play(
        [&] {
            auto* level = game::LevelManager::Instance();
            return level && level->levelToPlay == 2 && hub->currentTargetID == 1 &&
                   !run.Find("/Canvas/LoadingPanel")->activeSelf();
        },
        30));
    EXPECT_EQ(hub->TargetIDForTheLevel, kCake);
    auto* explode = game::ExplodeManager::Instance();
    ASSERT_NE(explode, nullptr);
    EXPECT_EQ(explode->FragmentRoot, explode->cakeFragmentRoot);
    int dressed = 0;
    auto* root = game::LevelManager::Instance()->levelRoots[2].Get();
    for (auto* shape : root->gameObject().GetComponentsInChildren<game::TargetShapeController>()) {
        EXPECT_EQ(shape->shapeReference.Get(), shape->SkinFor(kCake)) << shape->gameObject().Path();
        ++dressed;
    }
    // Without this, a level root with no shapes would pass the loop above unchecked.
    EXPECT_GT(dressed, 0);

    // After the second boot the managers are fetched through Instance() again; the pointers taken
    // before it are not used any more.
    run.Boot();
    run.RunLoading();
    EXPECT_EQ(game::UserDataManager::Instance()->TargetID(), kCake);
    run.Find("/Canvas/SkinShop")->SetActive(true);
    run.Step();
    EXPECT_TRUE(Marked(run, "Using"));
    EXPECT_FALSE(Marked(run, "Diamond"));
    EXPECT_FALSE(run.Find("/Canvas/SkinShop/Grid/Skin1/Using")->activeSelf());
}

}  // namespace
