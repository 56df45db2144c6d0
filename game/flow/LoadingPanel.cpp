#include "game/flow/LoadingPanel.hpp"

#include <spdlog/spdlog.h>

#include <chrono>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/shared/NumberFormat.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "platform/tween/TweenManager.hpp"

namespace game {

namespace {

// A disk that takes longer than this to write one record is hung; the player is not kept waiting on it.
constexpr std::chrono::seconds kSaveWaitLimit{10};

}  // namespace

void LoadingPanel::Fields(platform::FieldVisitor& v) {
    v("loadTime", loadTime, platform::kSeconds);
}

void LoadingPanel::Awake() {
    bar = gameObject().Find("Bar");
    if (platform::GameObject* t = gameObject().Find("Text")) text = t->GetComponent<platform::TextLabel>();
}

void LoadingPanel::OnEnable() {
    GameManager::In(world())->LoadingScreenBegan();
    // Two scenes: the start scene and the copy played last. The first start has only one.
    if (world().sceneCount() == 2) world().UnloadSceneAsync(kLevelScene);
    platform::GameObject* fill = bar.Get();
    fill->transform().SetLocalScale({0.0f, 1.0f, 1.0f});
    platform::TweenLocalScaleAxis(
        *platform::TweenManager::Of(world()), fill->transform(), platform::Axis::X, 1.0f,
        {.duration = loadTime, .onComplete = [self = platform::Ref<LoadingPanel>(this)] {
             if (self) self->BarFilled();
         }});
    world().LoadSceneAdditive(kLevelScene);
}

void LoadingPanel::BarFilled() {
    // The writer is nearly always done long before the bar is full, so this rarely waits. It waits in
    // this one frame rather than over more frames, so a fixed-step run (a recording, the bot's hashes)
    // steps the same however slow the disk.
    if (UserDataManager* store = UserDataManager::In(world())) {
        const auto from = std::chrono::steady_clock::now();
        if (!store->WaitForSavesUpToNow(kSaveWaitLimit))
            spdlog::warn("save: the last record is still not on disk after {} s; the level starts anyway",
                         kSaveWaitLimit.count());
        const std::chrono::duration<double, std::milli> waited = std::chrono::steady_clock::now() - from;
        if (waited.count() >= 1)
            spdlog::debug("save: the level start waited {:.0f} ms for the disk", waited.count());
    }
    // Hidden first, so the handlers of the done event see the loading screen already gone.
    gameObject().SetActive(false);
    GameManager::In(world())->LoadingScreenDone();
}

void LoadingPanel::Update() {
    if (text && bar) text->SetText(FormatPercent(bar->transform().localScale().x));
}

void LoadingPanel::OnDisable() {
    if (text) text->SetText(FormatPercent(0.0));
}

}  // namespace game
