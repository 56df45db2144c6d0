// Maps content names ("Scenes/LevelDesign_v2", "Templates/Gem") to files under the content root.
// Names are relative: one with "..", a backslash or an absolute path is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

bool IsSafeContentName(std::string_view name);
// content/<name>.scene.json; nullopt for an unsafe name.
std::optional<std::string> SceneFilePath(const std::string& contentDir, std::string_view name);
// content/<name>.template.json; nullopt for an unsafe name.
std::optional<std::string> TemplateFilePath(const std::string& contentDir, std::string_view name);

}  // namespace platform
