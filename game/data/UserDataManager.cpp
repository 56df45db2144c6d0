// The progress store: creation order, value rules and the copy between live values and the record.
#include "game/data/UserDataManager.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "game/data/SaveLoad.hpp"
#include "platform/content/ComponentRegistry.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/services/RunContext.hpp"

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
    dataDir_ = platform::RunContext::Of(world())->dataDir;
    LoadData();
    CheckRetention();
}

DateTime UserDataManager::Now() const {
    return {platform::RunContext::Of(world())->clock.Now().ticks, DateTimeKind::Local};
}

void UserDataManager::LoadData() {
    LoadResult loaded = SaveLoad::Load(dataDir_);
    if (loaded.data) {
        ApplyRecord(std::move(*loaded.data));
        return;
    }
    // No file, or one that held no record (already kept aside by Load): start over, on disk at once.
    UserData fresh = UserData::Fresh(Now());
    SaveLoad::Save(fresh, dataDir_);
    ApplyRecord(std::move(fresh));
}

void UserDataManager::ApplyRecord(UserData record) {
    playerLevel_ = record.level;
    money_ = record.money;
    gunID_ = record.gunID;
    targetID_ = record.targetID;
    // Raised from no score, so a stored value below 0 reads as 0.
    highScore_ = 0;
    SetHighScore(record.highScore);
    AvailableGunIDs = std::move(record.unlockedGunIDs);
    AvailableTargetIDs = std::move(record.unlockedTargetIDs);
    SetKeys(record.keys);
    music_ = record.music;
    sfx_ = record.sfx;
    vibrate_ = record.vibrate;
    rated_ = record.rated;
    GoalAchieved = std::move(record.goalAchieved);
    RewardClaimed = std::move(record.rewardClaimed);
    TargetDestroyByGunIDs = std::move(record.targetDestroyByGunIDs);
    // A record from elsewhere may hold fewer counters than there are weapon slots; the missing ones
    // start at 0 so every valid GunID has its counter.
    if (TargetDestroyByGunIDs.size() < static_cast<std::size_t>(kWeaponSlots))
        TargetDestroyByGunIDs.resize(kWeaponSlots, 0);
    GemHit = record.gemHit;
    DayPlayed = record.dayPlayed;
    LastOpenTime = record.lastOpenTime;
}

UserData UserDataManager::Record() const {
    return UserData{
        .level = playerLevel_,
        .money = money_,
        .gunID = gunID_,
        .targetID = targetID_,
        .highScore = highScore_,
        .unlockedGunIDs = AvailableGunIDs,
        .unlockedTargetIDs = AvailableTargetIDs,
        .keys = keys_,
        .music = music_,
        .sfx = sfx_,
        .vibrate = vibrate_,
        .rated = rated_,
        .goalAchieved = GoalAchieved,
        .rewardClaimed = RewardClaimed,
        .targetDestroyByGunIDs = TargetDestroyByGunIDs,
        .gemHit = GemHit,
        .dayPlayed = DayPlayed,
        .lastOpenTime = LastOpenTime,
    };
}

void UserDataManager::SaveData() {
    SaveLoad::Save(Record(), dataDir_);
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
