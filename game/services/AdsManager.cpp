/*
 * Counts ad opportunities and drives one interstitial at a time through the platform service.
 * Awake creates that service only for the instance that wins the claim, and Start and Update feed
 * it, so the ad methods check service_ before using it.
 */
#include "game/services/AdsManager.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/core/GameObject.hpp"

namespace game {

// Both come from the build settings, so no account key lives in the tree.
AdsManager::AdsManager() : adUnitId(RL_AD_UNIT_ID) {}

const char* AdsManager::TestDeviceId() {
    return RL_AD_TEST_DEVICE;
}

void AdsManager::Awake() {
    if (!ClaimInstance(this)) return;
    gameObject().DontDestroyOnLoad();
    service_ = std::make_unique<platform::InterstitialService>(world());
}

void AdsManager::Start() {
    if (!service_) return;
    service_->SetPauseWhileShowing(true);
    service_->Initialize([] {});
    counter = 0;
}

void AdsManager::Update() {
    if (service_) service_->Tick(world().time().deltaTime);
}

// With the starting values 4 and 2, the third call loads and the fourth shows; the next rounds
// take three calls, then two, and stay at two.
void AdsManager::ShowFullscreen() {
    ++counter;
    if (counter == counterToShowVideo) {
        spdlog::info("==== Show");
        ShowInterstitialAd();
        counter = 0;
        counterToShowVideo = std::max(counterToShowVideo - 1, counterMinimum);
    } else if (counter == counterToShowVideo - 1) {
        spdlog::info("==== Load");
        RequestAndLoadInterstitialAd();
    }
}

void AdsManager::UpdateFrequence() {
    // Zeroed as the threshold drops, because ShowFullscreen tests for equality and a count already
    // past the threshold would not match.
    counter = 0;
    counterToShowVideo = std::max(counterToShowVideo - 1, counterMinimum);
}

void AdsManager::RequestAndLoadInterstitialAd() {
    if (!service_) return;
    if (interstitialAd != 0) service_->Destroy(interstitialAd);
    interstitialAd = service_->Create(adUnitId);
    service_->Load(interstitialAd, CreateAdRequest());
}

void AdsManager::ShowInterstitialAd() {
    if (!service_) return;
    spdlog::info("{}", service_->MediationAdapterClassName(interstitialAd));
    // An ad not loaded yet is skipped, and ShowFullscreen still begins a new round.
    if (service_->IsLoaded(interstitialAd)) service_->Show(interstitialAd);
}

void AdsManager::DestroyInterstitialAd() {
    if (service_ && interstitialAd != 0) service_->Destroy(interstitialAd);
}

platform::AdRequest AdsManager::CreateAdRequest() const {
    return {.testDevices = {TestDeviceId()}, .tagForChildDirectedTreatment = false};
}

}  // namespace game
