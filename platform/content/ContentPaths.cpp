/*
 * Builds file paths by joining root, name and suffix, but only once the name has passed a purely
 * textual check; the disk is not consulted.
 */
#include "platform/content/ContentPaths.hpp"

namespace platform {

bool IsSafeContentName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    // A colon could introduce a Windows drive or stream, and a NUL would cut the path short in C
    // file calls.
    if (name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The <= lets a trailing slash be seen: "a/" gives a last part starting at 2, the size, which
    // is empty and refused.
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

static std::optional<std::string> ContentFile(const std::string& dir, std::string_view name,
                                              const char* suffix) {
    if (!IsSafeContentName(name)) return std::nullopt;
    return dir + "/" + std::string(name) + suffix;
}

std::optional<std::string> SceneFilePath(const std::string& contentDir, std::string_view name) {
    return ContentFile(contentDir, name, ".scene.json");
}

std::optional<std::string> TemplateFilePath(const std::string& contentDir, std::string_view name) {
    return ContentFile(contentDir, name, ".template.json");
}

}  // namespace platform
