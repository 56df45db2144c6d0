// Paces the full-screen interstitials: every ShowFullscreen counts one opportunity; an ad is requested
// one opportunity before it is due and shown when the count reaches a threshold that shrinks after each
// show down to a floor. Lives for the whole run; the ads come from the platform's interstitial service.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/InterstitialService.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Singleton.hpp"

namespace game {

class AdsManager : public platform::Component, public platform::Singleton<AdsManager> {
public:
    // 0 until the first request.
    platform::InterstitialId interstitialAd = 0;
    int counterToShowVideo = 4;
    int counterMinimum = 2;
    int counter = 0;
    std::string adUnitId;

    AdsManager();
    // The one device that is to get test ads (a build setting).
    static const char* TestDeviceId();

    void ShowFullscreen();
    void UpdateFrequence();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();

    platform::InterstitialService* service() const { return service_.get(); }

    void Update() override;

protected:
    void Awake() override;
    void Start() override;

private:
    platform::AdRequest CreateAdRequest() const;

    std::unique_ptr<platform::InterstitialService> service_;
};

}  // namespace game
