/*
 * Simulates an interstitial ad service: ads are entries in a list that go from Created through
 * Loading, Loaded and Shown to Closed, with Destroyed as the final mark. Tick drives whatever
 * takes time: the initialization callback, the loading frames and the overlay's countdown. Show
 * puts up the single overlay and can hold the game through Pause, whose hold then calls Tick;
 * Close undoes both and reports to the ad's callbacks.
 */
#include "platform/ads/InterstitialService.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/ads/HouseAdOverlay.hpp"
#include "platform/core/Pause.hpp"
#include "platform/ui/Button.hpp"

namespace platform {

InterstitialService::InterstitialService(World& world) : world_(world) {}

InterstitialService::~InterstitialService() {
    // The hold's callbacks capture this object, so they must not outlive it.
    ReleaseGame();
}

void InterstitialService::Initialize(std::function<void()> done) {
    // A non-empty initDone_ marks a pending initialization, so an empty callback becomes one that
    // does nothing. It runs on the next Tick, not in this call.
    initDone_ = done ? std::move(done) : [] {};
}

InterstitialId InterstitialService::Create(const std::string& adUnitId) {
    Ad ad;
    // Ids start at 1 and equal the index plus one, leaving 0 to mean no ad in shown_. Entries are
    // marked, not erased, so ids stay valid.
    ad.id = static_cast<InterstitialId>(ads_.size()) + 1;
    ad.adUnitId = adUnitId;
    ads_.push_back(std::move(ad));
    return ads_.back().id;
}

InterstitialService::Ad* InterstitialService::Find(InterstitialId id) {
    if (id < 1 || id > static_cast<int>(ads_.size())) return nullptr;
    return &ads_[static_cast<std::size_t>(id - 1)];
}

const InterstitialService::Ad* InterstitialService::Find(InterstitialId id) const {
    return const_cast<InterstitialService*>(this)->Find(id);
}

void InterstitialService::SetCallbacks(InterstitialId id, InterstitialCallbacks callbacks) {
    if (Ad* ad = Find(id)) ad->callbacks = std::move(callbacks);
}

void InterstitialService::Load(InterstitialId id, const AdRequest& request) {
    Ad* ad = Find(id);
    // Only a new ad can load, so each one is loaded and shown at most once; another showing needs
    // another Create.
    if (!ad || ad->state != State::Created) return;
    ad->request = request;
    ad->state = State::Loading;
    // At least one frame, so onAdLoaded comes from a Tick and not from inside Load.
    ad->framesLeft = std::max(1, InterstitialSettings::Of(world_).loadFrames);
}

bool InterstitialService::IsLoaded(InterstitialId id) const {
    const Ad* ad = Find(id);
    return ad && ad->state == State::Loaded;
}

void InterstitialService::Show(InterstitialId id) {
    Ad* ad = Find(id);
    if (!ad || ad->state != State::Loaded || overlay_) return;
    ad->state = State::Shown;
    shown_ = id;
    overlay_ = std::make_unique<HouseAdOverlay>(world_, InterstitialSettings::Of(world_).closeCountdown,
                                                [this] { Close(); });
    spdlog::info("ads: interstitial {} shown", id);
    HoldGame();
    if (ad->callbacks.onAdOpening) ad->callbacks.onAdOpening();
}

void InterstitialService::Close() {
    if (!overlay_) return;
    // Overlay, shown_ and hold are all cleared before onAdClosed runs, so that callback finds the
    // game released and may show another ad. A repeated Close stops at the check above.
    const InterstitialId id = shown_;
    overlay_.reset();
    shown_ = 0;
    ReleaseGame();
    Ad* ad = Find(id);
    if (!ad) return;
    if (ad->state == State::Shown) ad->state = State::Closed;
    spdlog::info("ads: interstitial {} closed", id);
    if (ad->callbacks.onAdClosed) ad->callbacks.onAdClosed();
}

void InterstitialService::HoldGame() {
    Pause* pause = pauseWhileShowing_ ? Pause::Of(world_) : nullptr;
    if (!pause) return;
    holding_ = true;
    // Time in the world stands still during a pause, so the countdown has to be fed by the hold's
    // own tick.
    pause->BeginHold({.tick = [this](float dt) { Tick(dt); }, .escape = [this] { EscapePressed(); }});
}

void InterstitialService::ReleaseGame() {
    // Ends only a hold that HoldGame began.
    if (!holding_) return;
    holding_ = false;
    if (Pause* pause = Pause::Of(world_)) pause->EndHold();
}

void InterstitialService::EscapePressed() {
    // Goes through the button, so escape obeys the countdown as a press does.
    if (Button* close = closeButton(); close && close->clickable()) close->Click();
}

void InterstitialService::Destroy(InterstitialId id) {
    Ad* ad = Find(id);
    if (!ad || ad->state == State::Destroyed) return;
    if (shown_ == id) Close();
    ad->state = State::Destroyed;
    ad->callbacks = {};
}

std::string InterstitialService::MediationAdapterClassName(InterstitialId id) const {
    return Find(id) ? kAdapterName : "";
}

// Before Load this points to a default request. The pointer leads into ads_, so a later Create may
// invalidate it.
const AdRequest* InterstitialService::lastRequest(InterstitialId id) const {
    const Ad* ad = Find(id);
    return ad ? &ad->request : nullptr;
}

Button* InterstitialService::closeButton() const {
    return overlay_ ? overlay_->closeButton() : nullptr;
}

void InterstitialService::Tick(float deltaTime) {
    if (initDone_) {
        // Moved out and cleared first, so the callback runs once and may itself call Initialize.
        auto done = std::move(initDone_);
        initDone_ = nullptr;
        initialized_ = true;
        done();
    }
    const bool neverLoads = InterstitialSettings::Of(world_).neverLoads;
    // By index: a callback may create or load another ad.
    for (std::size_t i = 0; i < ads_.size(); ++i) {
        // The order of the tests matters: neverLoads skips the decrement, so the count stands
        // still meanwhile. With framesLeft at 3, the third Tick loads the ad.
        if (ads_[i].state != State::Loading || neverLoads || --ads_[i].framesLeft > 0) continue;
        ads_[i].state = State::Loaded;
        // Called through a copy, since a Create inside the callback may reallocate ads_ and move
        // the stored function.
        if (auto loaded = ads_[i].callbacks.onAdLoaded) loaded();
    }
    if (!overlay_) return;
    overlay_->Tick(deltaTime);
    if (overlay_->countdownOver() && InterstitialSettings::Of(world_).closesByItself) Close();
}

}  // namespace platform
