/*
 * Hands the engine's types and then those of each game room to one local registry object, once per
 * process.
 */
#include "app/RegisterTypes.hpp"

#include <mutex>

#include "game/achievements/Register.hpp"
#include "game/data/Register.hpp"
#include "game/flow/Register.hpp"
#include "game/services/Register.hpp"
#include "game/shooting/Register.hpp"
#include "game/targets/Register.hpp"
#include "game/ui/Register.hpp"
#include "game/utility/Register.hpp"
#include "platform/Engine.hpp"
#include "platform/content/Registry.hpp"

namespace app {

void RegisterTypes() {
    static std::once_flag once;
    // Callers that arrive during the first run wait here until it is finished, so none returns
    // with half the types registered. Should a registration throw, the flag stays unset and the
    // next call starts over.
    std::call_once(once, [] {
        platform::Registry r;
        platform::RegisterEngineTypes(r);
        game::data::Register(r);
        game::utility::Register(r);
        game::flow::Register(r);
        game::targets::Register(r);
        game::ui::Register(r);
        game::services::Register(r);
        game::shooting::Register(r);
        game::achievements::Register(r);
    });
}

}  // namespace app
