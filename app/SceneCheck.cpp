/*
 * Builds one content file into a staging scene and returns the problems found. The file's ending
 * picks the loader: a template is first turned into the name scenes place it by, while any other
 * file is built by its path. Loader errors end the check early, so the station count and the rules
 * see only a scene that built without errors.
 */
#include "app/SceneCheck.hpp"

#include <filesystem>
#include <optional>
#include <string_view>

#include "game/achievements/MenuContentRules.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/targets/ContentRules.hpp"
#include "game/targets/Target.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneComponents.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Localization.hpp"

namespace app {

namespace {

constexpr std::string_view kTemplateEnding = ".template.json";

// "Levels/Level03" for <content>/Levels/Level03.template.json: the name scenes place it by; nullopt for
// a file outside the content folder, whose own placements could not be found.
std::optional<std::string> TemplateName(const std::string& file, const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(contentDir, ec);
    const fs::path path = fs::weakly_canonical(file, ec);
    if (ec) return std::nullopt;
    const std::string relative = path.lexically_relative(root).generic_string();
    // An empty result means no relative path exists between the two; a leading ".." means the file
    // lies above or beside the folder.
    if (relative.empty() || relative.starts_with("..")) return std::nullopt;
    // "Levels/Level03.template.json" has 28 characters and the ending 14, which leaves
    // "Levels/Level03". Build calls this only for files with that ending.
    return relative.substr(0, relative.size() - kTemplateEnding.size());
}

platform::ContentErrors Build(platform::Scene& staging, const std::string& file,
                              const std::string& contentDir) {
    if (!file.ends_with(kTemplateEnding)) return platform::BuildSceneFile(staging, file, contentDir);
    const auto name = TemplateName(file, contentDir);
    if (!name)
        return {{file,
                 {},
                 {},
                 {},
                 "a template file outside the content folder " + contentDir +
                     "; name its folder with --content-dir"}};
    return platform::BuildTemplateFile(staging, *name, contentDir);
}

// The check builds every root whole, so each one's stations can be counted.
LevelSceneFacts FactsOf(const platform::Scene& staging) {
    LevelSceneFacts facts;
    const auto managers = platform::ComponentsInScene<game::LevelManager>(staging);
    if (managers.empty()) return facts;
    // A null root still adds a 0, so an index in stations stays the root's index: three targets, a
    // null root and two targets give {3, 0, 2}.
    for (const auto& root : managers.front()->levelRoots)
        facts.stations.push_back(
            root ? static_cast<int>(root->gameObject().GetComponentsInChildren<game::Target>(true).size())
                 : 0);
    return facts;
}

}  // namespace

platform::ContentErrors CheckSceneFile(const std::string& file, const std::string& contentDir, bool rules,
                                       const std::shared_ptr<platform::SharedParses>& parses,
                                       LevelSceneFacts* facts) {
    platform::World world;
    // Comes before Build, which does the reading.
    if (parses) platform::ShareParsedFiles(world, parses);
    // Declared after the world, so it is destroyed before it.
    auto staging = platform::Scene::MakeStaging(world);
    platform::ContentErrors errors = Build(*staging, file, contentDir);
    // Filled before the rules run, so a scene that breaks a rule still tells its stations; after a
    // failed build *facts is left as it was.
    if (errors.empty() && facts) *facts = FactsOf(*staging);
    if (!errors.empty() || !rules) return errors;
    errors = game::CheckLevelScene(*staging);  // nothing for a scene without a level
    platform::Localization texts;
    texts.LoadFile(contentDir + "/text/en.json");
    for (auto& e : game::CheckMenuScene(*staging, texts)) errors.push_back(std::move(e));
    // The rules are handed the scene without its path, so the file is filled in here.
    for (auto& e : errors) e.file = file;
    return errors;
}

}  // namespace app
