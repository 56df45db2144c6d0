/*
 * Turns hub events into calls on three reporting services. Awake builds the services, Connect
 * attaches the handlers and Start launches the logger's dependency check, whose result may arrive
 * later. Until that check succeeds loggerInitialized stays false and the handlers leave the logger
 * out, while the other services still receive their events.
 */
#include "game/services/AnalyticsManager.hpp"

#include <spdlog/spdlog.h>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/run/RunContext.hpp"
#include "platform/services/ServiceTestSwitches.hpp"

namespace game {

void AnalyticsManager::Awake() {
    // A duplicate stops here with its services still null, which is why the teardown tests
    // logger_.
    if (!ClaimInstance(this, platform::DuplicatePolicy::DestroyObject)) return;
    gameObject().DontDestroyOnLoad();
    const platform::RunContext& run = *platform::RunContext::Of(world());
    const std::string dir = platform::AnalyticsDir(run.dataDir);
    progression_ = std::make_unique<platform::ProgressionService>(dir);
    const platform::ServiceTestSwitches* switches = platform::ServiceTestSwitches::Of(world());
    // The switches object may be absent; the check is made to fail only when it exists and asks
    // for that.
    logger_ = std::make_unique<platform::EventLogger>(dir, switches && switches->failDependencyCheck);
    standard_ = std::make_unique<platform::StandardEvents>(dir);
}

void AnalyticsManager::Connect(platform::Connections& links) {
    GameManager* hub = GameManager::In(world());
    // Without a hub nothing is subscribed, so no event reaches the handlers.
    if (!hub) return;
    Subscribe<&AnalyticsManager::StartPlay>(links, hub->OnShotFirstTarget, this);
    Subscribe<&AnalyticsManager::LevelFailed>(links, hub->OnLevelFailed, this);
    Subscribe<&AnalyticsManager::ItemBought>(links, hub->OnGemSpent, this);
    Subscribe<&AnalyticsManager::RewardPaid>(links, hub->OnGemRewarded, this);
}

void AnalyticsManager::Start() {
    progression_->Initialize();
    // The completion may run on the worker thread: it only turns collection on and sets the flag.
    logger_->CheckDependenciesAsync([this](platform::EventLogger::DependencyStatus status) {
        if (status == platform::EventLogger::DependencyStatus::Available) {
            InitializeLogger();
            return;
        }
        spdlog::error("Could not resolve all {} dependencies: {}", platform::EventLogger::kName,
                      platform::EventLogger::StatusName(status));
    });
}

void AnalyticsManager::OnDestroy() {
    // The check's callback captures this, so destruction waits for it rather than let it run on a
    // destroyed object.
    if (logger_) logger_->WaitForCheck();
}

void AnalyticsManager::WaitForLoggerCheck() {
    if (logger_) logger_->WaitForCheck();
}

void AnalyticsManager::InitializeLogger() {
    // Collection goes on before the flag, so a thread that reads true finds the logger already
    // told to collect.
    logger_->SetCollectionEnabled(true);
    loggerInitialized.store(true);
}

int AnalyticsManager::PlayerLevel() const {
    return UserDataManager::In(world())->PlayerLevel();
}

void AnalyticsManager::StartPlay(int level) {
    const int n = level;
    standard_->LevelStart(n);
    progression_->Send(platform::ProgressionService::Status::Start, "Level" + std::to_string(n));
    // A start that comes before the check has succeeded is not kept for the logger.
    if (loggerInitialized.load()) logger_->LogEvent("Level", "Start", n);
}

void AnalyticsManager::LevelFailed(LevelResult result) {
    const int n = result.level;
    standard_->LevelFail(n);
    if (loggerInitialized.load()) logger_->LogEvent("Level", "Failed", n);
}

void AnalyticsManager::UnlockItem(const std::string& itemName, const std::string& itemId) {
    const int n = PlayerLevel();
    standard_->ItemAcquired("soft", "normal", 1, itemId, itemName, std::to_string(n), "");
    if (loggerInitialized.load()) logger_->LogEvent("Unlock", itemName, itemId);
}

void AnalyticsManager::ItemBought(Purchase purchase) {
    // A weapon with id 7 is reported under the name "Weapon" and the id "7".
    UnlockItem(ItemKindName(purchase.kind), std::to_string(purchase.id));
}

void AnalyticsManager::RewardPaid(const Reward& reward) {
    RewardClaimed(reward.codeName);
}

void AnalyticsManager::RewardClaimed(const std::string& rewardName) {
    standard_->AchievementUnlocked(rewardName);
}

}  // namespace game
