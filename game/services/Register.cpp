/*
 * Names two components for scene files, and two AdsManager methods as operations they can bind to;
 * AnalyticsManager exposes none, being driven by hub events.
 */
#include "game/services/Register.hpp"

#include "game/services/AdsManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "platform/content/Registry.hpp"

namespace game::services {

void Register(platform::Registry& r) {
    r.Component<AdsManager>("AdsManager");
    r.Operation("ShowFullscreen", &AdsManager::ShowFullscreen);
    r.Operation("UpdateFrequence", &AdsManager::UpdateFrequence);
    r.Component<AnalyticsManager>("AnalyticsManager");
}

}  // namespace game::services
