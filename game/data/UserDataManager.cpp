// The progress store: creation order, value rules and the copy between live values and the record.
#include "game/data/UserDataManager.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>

#include "game/data/SaveLoad.hpp"
#include "platform/Engine.hpp"
#include "platform/content/ComponentRegistry.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

using platform::DateTime;
using platform::DateTimeKind;

RL_COMPONENT(UserDataManager);

namespace {

// Counters stop at the largest value rather than wrapping into negatives.
std::int32_t Plus(std::int32_t a, std::int64_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void UserDataManager::Awake() {
    if (!ClaimInstance(this)) return;
    gameObject().DontDestroyOnLoad();
    dataDir_ = engine().dataDir();

    LoadResult loaded = SaveLoad::Load(dataDir_);
    if (loaded.data) {
        data_ = std::move(*loaded.data);
    } else {
        // No file, or one that held no record (already kept aside by Load): start over, on disk at once.
        data_ = UserData::Fresh(Now());
        SaveLoad::Save(data_, dataDir_);
    }
    LoadData();
    CheckRetention();
}

DateTime UserDataManager::Now() const {
    return {engine().clock().Now().ticks, DateTimeKind::Local};
}

void UserDataManager::LoadData() {
    playerLevel_ = data_.level;
    money_ = data_.money;
    gunID_ = data_.gunID;
    targetID_ = data_.targetID;
    SetHighScore(data_.highScore);
    SetKeys(data_.keys);
    // A record from elsewhere may hold fewer counters than there are weapon slots; the missing ones
    // start at 0 so every valid GunID has its counter.
    if (TargetDestroyByGunIDs.size() < static_cast<std::size_t>(kWeaponSlots))
        TargetDestroyByGunIDs.resize(kWeaponSlots, 0);
    music_ = data_.music;
    sfx_ = data_.sfx;
    vibrate_ = data_.vibrate;
    rated_ = data_.rated;
    GemHit = data_.gemHit;
    LastOpenTime = data_.lastOpenTime;
    DayPlayed = data_.dayPlayed;
}

// The lists need no copy: they are the record's own.
void UserDataManager::SaveData() {
    data_.level = playerLevel_;
    data_.money = money_;
    data_.gunID = gunID_;
    data_.targetID = targetID_;
    data_.highScore = highScore_;
    data_.keys = keys_;
    data_.music = music_;
    data_.sfx = sfx_;
    data_.vibrate = vibrate_;
    data_.rated = rated_;
    data_.gemHit = GemHit;
    data_.lastOpenTime = LastOpenTime;
    data_.dayPlayed = DayPlayed;
    SaveLoad::Save(data_, dataDir_);
}

void UserDataManager::SetHighScore(std::int32_t value) {
    if (value > highScore_) highScore_ = value;
}

void UserDataManager::SetKeys(std::int32_t value) {
    keys_ = std::clamp(value, 0, kMaxKeys);
}

void UserDataManager::LevelUp() {
    playerLevel_ = Plus(playerLevel_, 1);
}

bool UserDataManager::UpdateMoney(std::int32_t amount) {
    if (amount < 0 && static_cast<std::int64_t>(money_) < -static_cast<std::int64_t>(amount)) return false;
    money_ = Plus(money_, amount);
    return true;
}

void UserDataManager::IncreaseTargetHit() {
    if (gunID_ < 0 || gunID_ >= kWeaponSlots) return;
    std::int32_t& counter = TargetDestroyByGunIDs[static_cast<std::size_t>(gunID_)];
    counter = Plus(counter, 1);
}

// Counts at most one day per run, 24 hours after the last counted day (not after the last start).
void UserDataManager::CheckRetention() {
    const DateTime now = Now();
    if (now.HoursSince(LastOpenTime) > 24.0) {
        LastOpenTime = now;
        DayPlayed = Plus(DayPlayed, 1);
        SaveData();
    }
}

}  // namespace game
