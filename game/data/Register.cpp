#include "game/data/Register.hpp"

#include "game/data/UserDataManager.hpp"
#include "platform/content/Registry.hpp"

namespace game::data {

void Register(platform::Registry& r) {
    r.Component<UserDataManager>("UserDataManager");
    // Settings controls in scenes change the sound flag and refill the keys.
    r.Operation("SetSfx", &UserDataManager::SetSfx);
    r.Operation("RecoverKeys", &UserDataManager::RecoverKeys);
}

}  // namespace game::data
