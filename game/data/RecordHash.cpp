#include "game/data/RecordHash.hpp"

#include <string>
#include <vector>

#include "game/data/UserDataManager.hpp"
#include "platform/core/Hasher.hpp"

namespace game {

namespace {

void AddList(const std::vector<std::int32_t>& list, platform::Hasher& h) {
    h.Add(static_cast<std::uint64_t>(list.size()));
    for (const std::int32_t v : list) h.Add(v);
}

void AddList(const std::vector<std::string>& list, platform::Hasher& h) {
    h.Add(static_cast<std::uint64_t>(list.size()));
    for (const std::string& s : list) h.Add(s);
}

}  // namespace

// In the record's member order (see UserData).
void HashPlayerRecord(const UserDataManager* store, platform::Hasher& h) {
    h.Add(store != nullptr);
    if (!store) return;
    for (const std::int32_t v :
         {store->PlayerLevel(), store->Money(), store->GunID(), store->TargetID(), store->HighScore()})
        h.Add(v);
    AddList(store->AvailableGunIDs, h);
    AddList(store->AvailableTargetIDs, h);
    h.Add(store->Keys());
    for (const bool flag : {store->Music(), store->Sfx(), store->Vibrate(), store->Rated()}) h.Add(flag);
    AddList(store->GoalAchieved, h);
    AddList(store->RewardClaimed, h);
    AddList(store->TargetDestroyByGunIDs, h);
    h.Add(store->GemHit);
    h.Add(store->DayPlayed);
}

}  // namespace game
