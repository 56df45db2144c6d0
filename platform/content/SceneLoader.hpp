// Builds scenes and template instances from the JSON files under the content root.
// File shape: {"objects": [object...]}; an object is {"name", "active", "position", "rotation"
// (Euler degrees), "scale", "components": [{"type", "enabled", "fields"}], "children": [...]} or a
// placed template {"template": "Templates/Gem", "name", transform..., "overrides": {"Child/Path":
// {"active", transform..., "<ComponentType>": {fields}}}, "components", "children", "buildWhenActive"}.
// References in fields are paths: "Child/Leaf" or "../Sibling" from the holding object,
// "/Root/Child" from the scene's roots.
#pragma once

#include <memory>
#include <string>

#include "platform/content/ContentError.hpp"

namespace platform {

class Engine;
class GameObject;
class Scene;
class World;

// How placed templates are built. From prototypes: each template is built once per world (again when its
// file or one it places changes) and every placement copies it. From JSON: every placement reads its
// template's file anew, which is what a build from prototypes must equal; a build from prototypes that
// meets any problem is done this way, so that messages name the place of the fault.
enum class TemplateBuild { FromPrototypes, FromJson };

// Parsed content files that several worlds read alike (the start-up check and the game it starts, every
// play of a report), by path; a file whose text has changed since is parsed again. Any thread.
class SharedParses;
std::shared_ptr<SharedParses> MakeSharedParses();
// From now on `world`'s builds take parsed files from `parses` (and add theirs to it) instead of keeping
// their own.
void ShareParsedFiles(World& world, std::shared_ptr<SharedParses> parses);

// Placed templates marked "buildWhenActive": built whole now (checks and tools, which look at every
// subtree), or as their root alone, the rest made the first time the root is active (the game's loads:
// a level scene of many roots pays only for the one played).
enum class MarkedChildren { BuildNow, WhenActive };

// The engine's scene builder: reads content/<scene name>.scene.json, marked children left for later;
// logs every problem and returns false when there is any (nothing of the scene is then kept).
bool BuildSceneFromContent(Scene& scene, const std::string& contentDir);

// Builds `file` into `scene` (which must still be building) and returns every problem found.
ContentErrors BuildSceneFile(Scene& scene, const std::string& file, const std::string& contentDir,
                             TemplateBuild how = TemplateBuild::FromPrototypes,
                             MarkedChildren marked = MarkedChildren::BuildNow);

// Builds the template that scenes place as `templateName` ("Levels/Level03", "Templates/Gem") as a
// root of `scene`, read from JSON, and returns every problem.
ContentErrors BuildTemplateFile(Scene& scene, const std::string& templateName, const std::string& contentDir);

// Loads a scene file into a throwaway world, never waking anything, and returns every problem.
ContentErrors ValidateSceneFile(const std::string& file, const std::string& contentDir);

// Places a template under `parent` (or as a root of `scene`); the copy wakes up at once if its place
// is active. nullptr, with the problems logged, when the template is broken.
GameObject* InstantiateTemplate(World& world, const std::string& contentDir, const std::string& templateName,
                                GameObject* parent, Scene* scene = nullptr);

}  // namespace platform
