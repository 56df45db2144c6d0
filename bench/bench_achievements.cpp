// The achievements list refresh with 100 goal definitions over all five keys: the rows' refresh alone
// (read progress, redraw, order, size, dot), the save that every refresh ends with, and both together.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/achievements/AchievementItem.hpp"
#include "game/achievements/AchievementManager.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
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
#include "tests/support/TempDir.hpp"

namespace {

using game::AchievementKey;

// A start scene with the store, the hub and a list of `goals` rows: per key, rising goals of which the
// player has reached the first few and claimed some, as mid-game.
struct ListBench {
    // Declared before the engine, so it is destroyed after it: the engine uses this folder as its
    // data folder until it has closed down.
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Both point at components of objects in the engine's world, so they are good only while the
    // engine lives.
    game::AchievementManager* list = nullptr;
    game::UserDataManager* store = nullptr;

    // Builds the objects by hand instead of loading a scene file, fills in the goals, then sets
    // the player's progress and updates the list once. All of it happens before a benchmark's
    // timed loop starts.
    explicit ListBench(int goals) {
        engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{.headless = true, .dataDir = dir.str()});
        platform::World& w = engine->world();
        platform::Scene* scene = w.CreateScene("Start");
        auto child = [&](const std::string& name, platform::GameObject* parent) {
            return w.CreateObject(name, parent, scene);
        };
        platform::GameObject* managers = child("GameManager", nullptr);
        managers->AddComponent<game::GameManager>();
        store = managers->AddComponent<game::UserDataManager>();
        platform::GameObject* content = child("Content", nullptr);
        content->AddComponent<platform::RectTransform>();
        platform::GameObject* row = child("Row", nullptr);
        row->SetActive(false);
        row->AddComponent<platform::RectTransform>()->layout.sizeDelta = {480, 104};
        row->AddComponent<game::AchievementItem>();
        row->AddComponent<platform::TransitionSet>();
        platform::GameObject* name = child("Name", row);
        name->AddComponent<platform::TextLabel>();
        name->AddComponent<platform::LocalizedText>();
        child("Bg", row)->AddComponent<platform::BoxShape>();
        platform::GameObject* circle = child("Circle", row);
        circle->AddComponent<platform::CircleFill>();
        child("Percent", circle)->AddComponent<platform::TextLabel>();
        child("ClaimButton", row)->AddComponent<platform::Button>();
        platform::GameObject* dot = child("Dot", nullptr);
        dot->AddComponent<platform::TweenAnimation>()->autoplay = false;

        platform::GameObject* owner = child("AchievementManager", nullptr);
        // Kept inactive until its references and goals are filled in, so that the manager finds
        // them set when its object is switched on below.
        owner->SetActive(false);
        list = owner->AddComponent<game::AchievementManager>();
        list->listRoot = content;
        list->itemTemplate = row;
        list->notifyDot = dot;
        for (int i = 0; i < goals; ++i) {
            game::AchievementItemData d;
            d.codeName = "Goal" + std::to_string(i);
            // Goals go round the five keys, and the target rises by 10 after each round: i = 7
            // gives key 2 and goal 20. With 100 goals each key has 20 of them, from 10 to 200.
            d.keyToWatch = static_cast<AchievementKey>(i % 5);
            d.goalToReach = 10 * (i / 5 + 1);
            d.reward = 5;
            list->allData.push_back(d);
        }
        owner->SetActive(true);
        // Each key past its first four goals, the first two of each claimed.
        store->SetHighScore(45);
        while (store->PlayerLevel() < 45) store->LevelUp();
        // Copied after the score and the level are set, so that Restore below puts them back along
        // with the fields changed here.
        game::UserData progress = store->Record();
        progress.gemHit = 45;
        progress.dayPlayed = 45;
        // Sized first, so that index 1 exists; the other nine entries stay at 0.
        progress.targetDestroyByGunIDs.assign(10, 0);
        progress.targetDestroyByGunIDs[1] = 45;
        store->Restore(progress);
        // Goal0 to Goal4 are the five goals of 10 and Goal5 to Goal9 those of 20. A progress of 45
        // also reaches 30 and 40, so two goals a key are left reached but unclaimed.
        for (int i = 0; i < 10; ++i) store->AddRewardClaimed("Goal" + std::to_string(i));
        // One update ahead of the timing, so the measured loops start from a list that has already
        // taken in this progress.
        list->UpdateList();
    }
};

// The argument is the number of goals. The bench is built outside the loop, so only the refresh is
// timed.
void BM_RefreshRows(benchmark::State& state) {
    ListBench b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        b.list->RefreshRows();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RefreshRows)->Arg(100)->Unit(benchmark::kMicrosecond);

// Saves the record as the setup left it; the loop changes no progress between saves.
void BM_SaveAfterRefresh(benchmark::State& state) {
    ListBench b(static_cast<int>(state.range(0)));
    for (auto _ : state) b.store->SaveData();
}
BENCHMARK(BM_SaveAfterRefresh)->Arg(100)->Unit(benchmark::kMicrosecond);

// Runs on the same setup as the two above, so its time can be set against theirs.
void BM_UpdateList(benchmark::State& state) {
    ListBench b(static_cast<int>(state.range(0)));
    for (auto _ : state) b.list->UpdateList();
}
BENCHMARK(BM_UpdateList)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
