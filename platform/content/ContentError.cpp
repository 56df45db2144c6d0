#include "platform/content/ContentError.hpp"

namespace platform {

std::string ContentError::ToString() const {
    std::string s = file.empty() ? std::string("<content>") : file;
    if (!objectPath.empty()) s += ": object '" + objectPath + "'";
    if (!component.empty()) s += ", component '" + component + "'";
    if (!field.empty()) s += ", field '" + field + "'";
    return s + ": " + message;
}

}  // namespace platform
