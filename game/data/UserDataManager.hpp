// The player's progress while the game runs: the one live store of level, money, equipped items,
// unlocks, achievement bookkeeping and counters. Loads or creates the save record when created and
// writes it only when SaveData is called (or a new day is counted): the record is encoded on the frame
// and written by the save writer's thread. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/data/SaveWriter.hpp"
#include "game/data/UserData.hpp"
#include "platform/codec/DateTime.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Singleton.hpp"

namespace game {

class UserDataManager : public platform::Component, public platform::Singleton<UserDataManager> {
public:
    // weapon ids index TargetDestroyByGunIDs, which holds one counter for each
    static constexpr int kWeaponSlots = 10;
    static constexpr int kMaxKeys = 3;

    UserDataManager();
    ~UserDataManager() override;

    // ---- values ----
    std::int32_t PlayerLevel() const { return playerLevel_; }
    std::int32_t Money() const { return money_; }
    std::int32_t GunID() const { return gunID_; }
    std::int32_t TargetID() const { return targetID_; }
    bool Music() const { return music_; }
    bool Sfx() const { return sfx_; }
    bool Vibrate() const { return vibrate_; }
    bool Rated() const { return rated_; }

    // Grows across levels and is only ever raised: a lower or equal value changes nothing.
    std::int32_t HighScore() const { return highScore_; }
    void SetHighScore(std::int32_t value);
    // Always within 0 to 3.
    std::int32_t Keys() const { return keys_; }
    void SetKeys(std::int32_t value);

    // Unlocks, achievement bookkeeping and counters, read here and changed only by the operations
    // below: an entry added is in the next write. A span is good until the next change of its list.
    std::span<const std::int32_t> AvailableGunIDs() const { return availableGunIDs_; }
    std::span<const std::int32_t> AvailableTargetIDs() const { return availableTargetIDs_; }
    std::span<const std::string> GoalAchieved() const { return goalAchieved_; }
    std::span<const std::string> RewardClaimed() const { return rewardClaimed_; }
    // One counter for each weapon slot, index = weapon id.
    std::span<const std::int32_t> TargetDestroyByGunIDs() const { return targetDestroyByGunIDs_; }
    std::int32_t GemHit() const { return gemHit_; }
    platform::DateTime LastOpenTime() const { return lastOpenTime_; }
    std::int32_t DayPlayed() const { return dayPlayed_; }

    // ---- operations ----
    // Writes the live values, as Record() gives them, to the save file: encoded now, written off the
    // frame. Does nothing in a run that may not write (folder in use, a file that could not be opened).
    void SaveData();
    // Blocks until every record handed over by SaveData is on disk (quitting, tests).
    void WaitForSaves();
    // Blocks until the write of every record handed over so far has ended, or `timeout` passes
    // (whether it ended); at once when the writer is not behind. A level starts only after this, so a
    // completion before it is never lost to a kill once the next level is playing.
    bool WaitForSavesUpToNow(std::chrono::milliseconds timeout);
    // The writer itself, for tests and benches that hold it back (null before Awake).
    SaveWriter* Writer() { return writer_.get(); }
    // Why progress is not being kept right now, None when it is.
    SaveProblem SaveTrouble() const;
    // Where an unreadable save file found at start-up was moved; empty when there was none.
    const std::string& SetAsidePath() const { return setAside_; }
    void LevelUp();
    // Adds `amount` unless the balance would go below 0; true when the change was made.
    bool UpdateMoney(std::int32_t amount);
    void UpdateGunID(std::int32_t id) { gunID_ = id; }
    void UpdateTargetID(std::int32_t id) { targetID_ = id; }
    void RecoverKeys() { SetKeys(kMaxKeys); }
    // Only the stored flag: no sound changes and nothing is written.
    void SetSfx(bool status) { sfx_ = status; }
    // The other two settings, as plain flags like the sound one.
    void SetMusic(bool status) { music_ = status; }
    void SetVibrate(bool status) { vibrate_ = status; }
    // Counts a destroyed target for the equipped weapon; a GunID outside 0 to 9 counts nothing.
    void IncreaseTargetHit();
    // Counts a gem shot, for the gem achievements.
    void IncreaseGemHit();
    // A bought weapon or skin; a reached goal, a claimed reward (by code name). Each appends.
    void AddAvailableGunID(std::int32_t id) { availableGunIDs_.push_back(id); }
    void AddAvailableTargetID(std::int32_t id) { availableTargetIDs_.push_back(id); }
    void AddGoalAchieved(const std::string& codeName) { goalAchieved_.push_back(codeName); }
    void AddRewardClaimed(const std::string& codeName) { rewardClaimed_.push_back(codeName); }
    // Takes over every live value from `record`, each passing its rule as at loading (tests, tools
    // that start from a given progress). Writes nothing.
    void Restore(UserData record) { ApplyRecord(std::move(record)); }

    // The live values as a save record: exactly what SaveData writes now.
    UserData Record() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Reads the save file, or starts a new player and writes one, then takes the record's values.
    void LoadData();
    // The one copy of a record into the live values, each value passing its rule on the way in.
    void ApplyRecord(UserData record);
    void CheckRetention();
    platform::DateTime Now() const;

    std::string dataDir_;
    std::unique_ptr<SaveWriter> writer_;
    // A problem for the whole run, found at start-up (folder in use, file refused); None otherwise.
    SaveProblem runProblem_ = SaveProblem::None;
    std::string setAside_;
    std::int32_t playerLevel_ = 0;
    std::int32_t money_ = 0;
    std::int32_t gunID_ = 0;
    std::int32_t targetID_ = 0;
    std::int32_t highScore_ = 0;
    std::int32_t keys_ = 0;
    bool music_ = false;
    bool sfx_ = false;
    bool vibrate_ = false;
    bool rated_ = false;
    std::vector<std::int32_t> availableGunIDs_;
    std::vector<std::int32_t> availableTargetIDs_;
    std::vector<std::string> goalAchieved_;
    std::vector<std::string> rewardClaimed_;
    std::vector<std::int32_t> targetDestroyByGunIDs_;
    std::int32_t gemHit_ = 0;
    platform::DateTime lastOpenTime_;
    std::int32_t dayPlayed_ = 0;
};

}  // namespace game
