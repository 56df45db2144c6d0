/*
 * Builds one scene file off to the side in a world local to the call and, when asked, holds the
 * result to the game's level and menu rules.
 */
#include "app/SceneCheck.hpp"

#include "game/achievements/MenuContentRules.hpp"
#include "game/targets/ContentRules.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Localization.hpp"

namespace app {

platform::ContentErrors CheckSceneFile(const std::string& file, const std::string& contentDir, bool rules) {
    // Declared before the staging scene made from it, so it is destroyed after that scene.
    platform::World world;
    auto staging = platform::Scene::MakeStaging(world);
    platform::ContentErrors errors = platform::BuildSceneFile(*staging, file, contentDir);
    if (!errors.empty() || !rules) return errors;
    errors = game::CheckLevelScene(*staging);  // nothing for a scene without a level
    platform::Localization texts;
    texts.LoadFile(contentDir + "/text/en.json");
    for (auto& e : game::CheckMenuScene(*staging, texts)) errors.push_back(std::move(e));
    // Loader problems have already returned; these come from the rules, and each is given the file
    // name as the caller wrote it.
    for (auto& e : errors) e.file = file;
    return errors;
}

}  // namespace app
