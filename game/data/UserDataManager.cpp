// The progress store: creation order, value rules and the copy between live values and the record.
#include "game/data/UserDataManager.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

#include "game/data/Saturating.hpp"
#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataCodec.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/files/FileStore.hpp"
#include "platform/run/RunContext.hpp"

namespace game {

using platform::DateTime;

UserDataManager::UserDataManager() = default;
UserDataManager::~UserDataManager() = default;

void UserDataManager::Awake() {
    if (!ClaimInstance(this)) return;
    gameObject().DontDestroyOnLoad();
    dataDir_ = platform::RunContext::Of(world())->dataDir;
    writer_ = std::make_unique<SaveWriter>(dataDir_, platform::RunContext::Of(world())->saves);
    if (!dataDir_.empty()) runProblem_ = writer_->FolderProblem();
    LoadData();
    CheckRetention();
    // Start-up may wait for the disk: the first record is on it before play begins.
    writer_->Drain();
}

// The last record reaches the disk before the store (and with it the run) ends.
void UserDataManager::OnDestroy() {
    writer_.reset();
}

void UserDataManager::WaitForSaves() {
    if (writer_) writer_->Drain();
}

bool UserDataManager::WaitForSavesUpToNow(std::chrono::milliseconds timeout) {
    return !writer_ || writer_->WaitFor(writer_->LastTicket(), timeout);
}

SaveProblem UserDataManager::SaveTrouble() const {
    if (runProblem_ != SaveProblem::None) return runProblem_;
    if (!writer_) return SaveProblem::None;
    if (const SaveProblem last = writer_->LastWrite(); last != SaveProblem::None) return last;
    // A write the file system took can still be refused by the store behind it (a browser's storage).
    return ProblemFor(platform::files::StoreError());
}

DateTime UserDataManager::Now() const {
    return platform::RunContext::Of(world())->clock.Now();
}

void UserDataManager::LoadData() {
    // Only the folder's owner may move a bad file aside.
    LoadResult loaded = SaveLoad::Load(dataDir_, writer_->HasFolder());
    if (loaded.data) {
        ApplyRecord(std::move(*loaded.data));
        return;
    }
    // A file that could not be read, or an unreadable one that could not be moved aside, may hold all
    // the progress: never replace it in this run.
    const bool stillInPlace = loaded.status == LoadStatus::Unreadable && loaded.keptAs.empty();
    if (loaded.status == LoadStatus::Refused || (stillInPlace && writer_->HasFolder())) {
        writer_->Disable();
        runProblem_ = SaveProblem::FileRefused;
    }
    setAside_ = loaded.keptAs;
    // No file, or one that held no record (already kept aside by Load): start over, on disk at once.
    ApplyRecord(UserData::Fresh(Now()));
    SaveData();
}

void UserDataManager::ApplyRecord(UserData record) {
    playerLevel_ = record.level;
    // Levels start at 1; a record from another writer may hold less (and a negative level would
    // lower every score).
    if (playerLevel_ < 1) {
        spdlog::warn("save: stored level {} is below 1; playing level 1", playerLevel_);
        playerLevel_ = 1;
    }
    money_ = record.money;
    gunID_ = record.gunID;
    targetID_ = record.targetID;
    // Raised from no score, so a stored value below 0 reads as 0.
    highScore_ = 0;
    SetHighScore(record.highScore);
    availableGunIDs_ = std::move(record.unlockedGunIDs);
    availableTargetIDs_ = std::move(record.unlockedTargetIDs);
    SetKeys(record.keys);
    music_ = record.music;
    sfx_ = record.sfx;
    vibrate_ = record.vibrate;
    rated_ = record.rated;
    goalAchieved_ = std::move(record.goalAchieved);
    rewardClaimed_ = std::move(record.rewardClaimed);
    targetDestroyByGunIDs_ = std::move(record.targetDestroyByGunIDs);
    // A record from elsewhere may hold fewer counters than there are weapon slots; the missing ones
    // start at 0 so every valid GunID has its counter.
    if (targetDestroyByGunIDs_.size() < static_cast<std::size_t>(kWeaponSlots))
        targetDestroyByGunIDs_.resize(kWeaponSlots, 0);
    gemHit_ = record.gemHit;
    dayPlayed_ = record.dayPlayed;
    lastOpenTime_ = record.lastOpenTime;
}

UserData UserDataManager::Record() const {
    return UserData{
        .level = playerLevel_,
        .money = money_,
        .gunID = gunID_,
        .targetID = targetID_,
        .highScore = highScore_,
        .unlockedGunIDs = availableGunIDs_,
        .unlockedTargetIDs = availableTargetIDs_,
        .keys = keys_,
        .music = music_,
        .sfx = sfx_,
        .vibrate = vibrate_,
        .rated = rated_,
        .goalAchieved = goalAchieved_,
        .rewardClaimed = rewardClaimed_,
        .targetDestroyByGunIDs = targetDestroyByGunIDs_,
        .gemHit = gemHit_,
        .dayPlayed = dayPlayed_,
        .lastOpenTime = lastOpenTime_,
    };
}

void UserDataManager::SaveData() {
    if (!writer_ || !writer_->Enabled()) return;
    std::vector<std::uint8_t> bytes;
    if (const int repaired = UserDataCodec::Encode(Record(), bytes); repaired > 0)
        spdlog::warn("save: {} string(s) were not valid UTF-8; stored with U+FFFD for the broken bytes",
                     repaired);
    writer_->Submit(std::move(bytes));
}

void UserDataManager::SetHighScore(std::int32_t value) {
    if (value > highScore_) highScore_ = value;
}

void UserDataManager::SetKeys(std::int32_t value) {
    keys_ = std::clamp(value, 0, kMaxKeys);
}

void UserDataManager::LevelUp() {
    playerLevel_ = SaturatingAdd(playerLevel_, 1);
}

bool UserDataManager::UpdateMoney(std::int32_t amount) {
    if (amount < 0 && static_cast<std::int64_t>(money_) < -static_cast<std::int64_t>(amount)) return false;
    money_ = SaturatingAdd(money_, amount);
    return true;
}

void UserDataManager::IncreaseTargetHit() {
    if (gunID_ < 0 || gunID_ >= kWeaponSlots) return;
    std::int32_t& counter = targetDestroyByGunIDs_[static_cast<std::size_t>(gunID_)];
    SaturatingIncrement(counter);
}

void UserDataManager::IncreaseGemHit() {
    SaturatingIncrement(gemHit_);
}

// Counts at most one day per run, 24 hours after the last counted day (not after the last start).
void UserDataManager::CheckRetention() {
    const DateTime now = Now();
    // A stored day ahead of the clock (a clock set back, a date from another machine) would stop the
    // count until the clock caught up, years perhaps: the count goes on from now, kept in the file.
    if (now.HoursSince(lastOpenTime_) < 0.0) {
        lastOpenTime_ = now;
        SaveData();
        return;
    }
    if (now.HoursSince(lastOpenTime_) > 24.0) {
        lastOpenTime_ = now;
        dayPlayed_ = SaturatingAdd(dayPlayed_, 1);
        SaveData();
    }
}

}  // namespace game
