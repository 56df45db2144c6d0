#include "game/data/RecordHash.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/data/UserDataCodec.hpp"
#include "game/data/UserDataManager.hpp"
#include "platform/core/Hasher.hpp"

namespace game {

// The bytes the next save would write: the codec already names every member, so a field added to the
// record joins the hash without a second list to keep in step.
void HashPlayerRecord(const UserDataManager* store, platform::Hasher& h) {
    h.Add(store != nullptr);
    if (!store) return;
    UserData record = store->Record();
    record.lastOpenTime = {};
    const std::vector<std::uint8_t> bytes = UserDataCodec::Encode(record);
    h.Add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace game
