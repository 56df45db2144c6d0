/*
 * Makes Tag available to scene files, whose "type" entries use the name registered here.
 */
#include "platform/content/Register.hpp"

#include "platform/content/Registry.hpp"
#include "platform/content/Tag.hpp"

namespace platform::content {

void Register(Registry& r) {
    r.Component<Tag>("Tag");
}

}  // namespace platform::content
