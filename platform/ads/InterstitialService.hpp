// The interstitial-advertising service: a local stand-in for a network SDK, since the game ships none.
// An ad loads a few frames after it is asked for (on the main thread, as Tick runs) and shows as a
// full-screen house ad drawn with our own UI, closed by its control once a short countdown has run.
// Main thread only; one per world, owned by whoever shows ads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.hpp"

namespace platform {

class HouseAdOverlay;

// How the service behaves in this run; the program sets it in the world before the start scene loads.
struct InterstitialSettings {
    // `--no-ads`: ads never load, so every show finds nothing to show.
    bool neverLoads = false;
    // Headless runs and the bot have no one to press the close control: the ad closes itself once the
    // countdown has run.
    bool closesByItself = true;
    int loadFrames = 3;
    float closeCountdown = 2.5f;

    static InterstitialSettings& Of(World& world) { return world.systems().Own<InterstitialSettings>(); }
};

// What a load asks for: devices that are to get test ads, and whether the request is child-directed.
struct AdRequest {
    std::vector<std::string> testDevices;
    bool tagForChildDirectedTreatment = false;
};

// An interstitial the service made; 0 names none.
using InterstitialId = int;

struct InterstitialCallbacks {
    std::function<void()> onAdLoaded = {};
    std::function<void(const std::string& reason)> onAdFailedToLoad = {};
    std::function<void()> onAdOpening = {};
    std::function<void()> onAdClosed = {};
};

class InterstitialService {
public:
    static constexpr const char* kAdapterName = "HouseAdAdapter";

    explicit InterstitialService(World& world);
    ~InterstitialService();
    InterstitialService(const InterstitialService&) = delete;
    InterstitialService& operator=(const InterstitialService&) = delete;

    // While on, a shown ad holds the game paused (game time, sound) until it closes; its countdown runs
    // on, and Esc presses its close control once that can be pressed. Off, the game runs on behind it.
    void SetPauseWhileShowing(bool on) { pauseWhileShowing_ = on; }
    bool pauseWhileShowing() const { return pauseWhileShowing_; }
    // `done` runs on the next Tick.
    void Initialize(std::function<void()> done);
    bool initialized() const { return initialized_; }

    InterstitialId Create(const std::string& adUnitId);
    void SetCallbacks(InterstitialId id, InterstitialCallbacks callbacks);
    // Starts loading; it completes `loadFrames` ticks later (never when ads are off).
    void Load(InterstitialId id, const AdRequest& request);
    bool IsLoaded(InterstitialId id) const;
    // Puts the loaded ad in front of the game; nothing when it is not loaded or another one is up.
    void Show(InterstitialId id);
    // Closes it if it is up; it then reports not loaded and every later call on it does nothing.
    void Destroy(InterstitialId id);
    // The adapter that served the ad: empty for an id the service does not know.
    std::string MediationAdapterClassName(InterstitialId id) const;

    // Advances loads and the shown ad's countdown by one frame.
    void Tick(float deltaTime);

    bool showing() const { return overlay_ != nullptr; }
    // The ad in front, or 0.
    InterstitialId shownId() const { return shown_; }
    // The request the last load of `id` carried; null for an unknown id.
    const AdRequest* lastRequest(InterstitialId id) const;
    // The close control of the ad in front (tests and the bot press it); null when none is up.
    class Button* closeButton() const;
    int createdCount() const { return static_cast<int>(ads_.size()); }

private:
    enum class State { Created, Loading, Loaded, Shown, Closed, Destroyed };
    struct Ad {
        InterstitialId id = 0;
        std::string adUnitId;
        State state = State::Created;
        int framesLeft = 0;
        AdRequest request;
        InterstitialCallbacks callbacks;
    };

    Ad* Find(InterstitialId id);
    const Ad* Find(InterstitialId id) const;
    void Close();
    void HoldGame();
    void ReleaseGame();
    // Esc: the close control, as a click on it would, once it can be pressed.
    void EscapePressed();

    World& world_;
    std::vector<Ad> ads_;
    std::unique_ptr<HouseAdOverlay> overlay_;
    InterstitialId shown_ = 0;
    std::function<void()> initDone_;
    bool initialized_ = false;
    bool pauseWhileShowing_ = false;
    bool holding_ = false;
};

}  // namespace platform
