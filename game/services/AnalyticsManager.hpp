// Reports level starts, failures, shop unlocks and claimed rewards to the three analytics services: it
// hears them on the hub's events, and nothing in the game calls it.
// Lives for the whole run. The logger's dependency check completes on a worker thread, which only
// sets `loggerInitialized`.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "game/shared/HubEvents.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Singleton.hpp"
#include "platform/services/AnalyticsServices.hpp"

namespace game {

class AnalyticsManager : public platform::Component, public platform::Singleton<AnalyticsManager> {
public:
    std::atomic<bool> loggerInitialized{false};

    // The level whose first shot was fired; the level that failed.
    void StartPlay(int level);
    void LevelFailed(LevelResult result);
    void UnlockItem(const std::string& itemName, const std::string& itemId);
    void RewardClaimed(const std::string& rewardName);

    // Handlers of the hub's events
    void ItemBought(Purchase purchase);
    void RewardPaid(const Reward& reward);

    // Blocks until the logger's dependency check has reported (tests).
    void WaitForLoggerCheck();

protected:
    void Awake() override;
    void Connect(platform::Connections& links) override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitializeLogger();
    int PlayerLevel() const;

    std::unique_ptr<platform::ProgressionService> progression_;
    std::unique_ptr<platform::EventLogger> logger_;
    std::unique_ptr<platform::StandardEvents> standard_;
};

}  // namespace game
