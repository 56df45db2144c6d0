/*
 * Builds a headless engine with a hub, store, log, probe and game screen in code, then loads the
 * level scene on top and drives it in fixed steps. SetUp must come first, then StartLevel; after
 * that tests alternate Shoot with Advance and read the world through the lookups. The hub ties it
 * together: shots report to it, and both the log and the probe listen to its events.
 */
#include "tests/game/targets/TargetsFixture.hpp"

#include <cmath>

#include "game/shared/Subscribe.hpp"
#include "game/targets/CrossWhenHit.hpp"
#include "platform/anim/TransitionSet.hpp"
#include "platform/content/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/support/HubLog.hpp"

namespace targets_test {

void EventProbe::Connect(platform::Connections& links) {
    game::GameManager* h = game::GameManager::Instance();
    // Without a hub the probe connects to nothing and stays silent.
    if (!h) return;
    game::Subscribe<&EventProbe::DestroyTarget>(links, h->OnDestroyTarget, this);
    game::Subscribe<&EventProbe::LevelComplete>(links, h->OnLevelComplete, this);
    game::Subscribe<&EventProbe::HitTarget>(links, h->OnHitTarget, this);
    game::Subscribe<&EventProbe::GemHit>(links, h->OnGemHit, this);
    game::Subscribe<&EventProbe::ShowTarget>(links, h->OnShowTarget, this);
}

void RegisterTestContentTypes() {
    platform::Registry().Component<PieceAlpha>("PieceAlpha");
}

void TargetsLevel::SetUp() {
    // Has to come before the engine loads any content that names PieceAlpha.
    RegisterTestContentTypes();
    engine = std::make_unique<platform::Engine>(
        platform::EngineConfig{.headless = true,
                               .dataDir = dir.str(),
                               .contentDir = std::string(RL_TEST_DIR) + "/game/targets/content"});
    platform::World& w = engine->world();
    platform::Scene* start = w.CreateScene("Start");
    platform::GameObject* managers = start->CreateRoot("Managers");
    // Both roots stay inactive while they are filled, so the delays, the log pointer and the life
    // bar are set before their components become active.
    managers->SetActive(false);
    hub = managers->AddComponent<game::GameManager>();
    // 32 and 64 steps of kDt, so tests can stop exactly on either delay.
    hub->targetReadyDelay = 0.5f;
    hub->obstaclesReadyDelay = 1.0f;
    store = managers->AddComponent<game::UserDataManager>();
    managers->AddComponent<testing_support::HubLog>()->log = &log;
    probe = managers->AddComponent<EventProbe>();

    platform::GameObject* canvas = start->CreateRoot("Canvas");
    canvas->SetActive(false);
    lifeBar = w.CreateObject("TargetLifeBar", canvas);
    lifeBar->AddComponent<platform::RectTransform>();
    // LifeBarWidth looks this child up by its name.
    platform::GameObject* life = w.CreateObject("Life", lifeBar);
    life->AddComponent<platform::RectTransform>()->SetSizeDelta({kLifeBarWidth, 20.0f});
    ui = canvas->AddComponent<game::UIManager>();
    ui->targetLifeBar = lifeBar;
    marker = w.CreateObject("HitMarker", canvas);
    auto* transitions = marker->AddComponent<platform::TransitionSet>();
    transitions->transitions.push_back({.kind = platform::TransitionKind::ScalePop, .duration = 0.25f});
    marker->AddComponent<game::CrossWhenHit>();

    // The hub's root goes first, so the hub is active before the screen and the hit marker are.
    managers->SetActive(true);
    canvas->SetActive(true);
}

void TargetsLevel::StartLevel(int skin, int levelUps) {
    // Skin and player level are stored before the scene loads, since the player's level picks
    // which level is played.
    store->UpdateTargetID(skin);
    for (int i = 0; i < levelUps; ++i) store->LevelUp();
    ASSERT_NE(engine->world().LoadSceneNow("Scenes/TargetsLevel"), nullptr);
    engine->Step(kDt);  // the game screen takes its full life-bar size on its first frame
    hub->LoadingScreenDone();
}

void TargetsLevel::Advance(float seconds) {
    // Rounds to whole steps: 0.5 s is exactly 32, while 0.3 s is 19.2 and runs 19.
    for (long i = 0, n = std::lround(seconds / kDt); i < n; ++i) engine->Step(kDt);
}

void TargetsLevel::Shoot(game::Target& target, float power, game::Gem* gem) {
    target.Hit(power);
    hub->HitTarget();
    if (gem) gem->Hit();
}

platform::GameObject* TargetsLevel::Find(const std::string& path) const {
    return engine->world().FindObject(path);
}

game::Target& TargetsLevel::Station(int n, const std::string& level) const {
    // The path must exist, because the result is a reference and cannot report a missing station.
    platform::GameObject* o = Find("/LevelManager/Levels/" + level + "/Station" + std::to_string(n));
    EXPECT_NE(o, nullptr) << level << " station " << n;
    return *o->GetComponent<game::Target>();
}

game::Gem* TargetsLevel::GemOf(int n, const std::string& level) const {
    platform::GameObject* o = Find("/LevelManager/Levels/" + level + "/Station" + std::to_string(n) + "/Gem");
    // A station without a gem gives null, which Shoot accepts as a shot that meets no gem.
    return o ? o->GetComponent<game::Gem>() : nullptr;
}

float TargetsLevel::LifeBarWidth() const {
    return lifeBar->Find("Life")->GetComponent<platform::RectTransform>()->size().x;
}

}  // namespace targets_test
