// The player's record as a part of a run's state hash: the bytes the next save writes, as the store
// holds it now, so a change shows before it is saved.
#pragma once

namespace platform {
class Hasher;
}

namespace game {

class UserDataManager;

// The last-open date stays out: it comes from the local calendar, not from play, so two runs of the
// same taps on different days would differ by it. A null store adds a mark of its own.
void HashPlayerRecord(const UserDataManager* store, platform::Hasher& h);

}  // namespace game
