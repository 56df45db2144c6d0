// Maps content names ("Scenes/LevelDesign_v2", "Templates/Gem") to files under the content root.
// Names are relative: one with "..", a backslash or an absolute path is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/FileRead.hpp"

namespace platform {

// How a content file (scene, template, text table) is read: a regular file (a link to one is fine, the
// folder is the designer's) of at most 8 MiB, thirty times the largest shipped file.
inline constexpr files::ReadLimits kContentReadLimits{.maxBytes = 8u << 20, .followLinks = true};

bool IsSafeContentName(std::string_view name);
// content/<name>.scene.json; nullopt for an unsafe name.
std::optional<std::string> SceneFilePath(const std::string& contentDir, std::string_view name);
// content/<name>.template.json; nullopt for an unsafe name.
std::optional<std::string> TemplateFilePath(const std::string& contentDir, std::string_view name);

}  // namespace platform
