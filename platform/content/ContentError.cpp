/*
 * Formats content errors as one line, leaving out each empty part; with only a field and message
 * set, it reads "<content>, field 'target': ...".
 */
#include "platform/content/ContentError.hpp"

#include <utility>

namespace platform {

std::string ContentError::ToString() const {
    std::string s = file.empty() ? std::string("<content>") : file;
    if (!objectPath.empty()) s += ": object '" + objectPath + "'";
    if (!component.empty()) s += ", component '" + component + "'";
    if (!field.empty()) s += ", field '" + field + "'";
    return s + ": " + message;
}

void AddFieldError(ContentErrors& out, std::string field, std::string message) {
    ContentError e;
    e.field = std::move(field);
    e.message = std::move(message);
    out.push_back(std::move(e));
}

}  // namespace platform
