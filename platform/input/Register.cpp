/*
 * Makes TapInput known to the content registry under the name "TapInput".
 */
#include "platform/input/Register.hpp"

#include "platform/content/Registry.hpp"
#include "platform/input/TapInput.hpp"

namespace platform::input {

void Register(Registry& r) {
    r.Component<TapInput>("TapInput");
}

}  // namespace platform::input
