/*
 * Inspects a scene's levels and returns the faults found as a list, changing nothing in the scene.
 * CheckLevelScene gathers the managers and environments and hands them to Rules, whose Run goes
 * level by level and station by station. Two facts collected on that walk, whether a normal
 * station exists and the largest number of them in one level, decide what the template and
 * fragment checks demand, so those checks must follow it. The faults gather in one shared list in
 * the order they are found.
 */
#include "game/targets/ContentRules.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "game/flow/Env.hpp"
#include "game/flow/LevelLoader.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/targets/BossShapeController.hpp"
#include "game/targets/ExplodeManager.hpp"
#include "game/targets/Gem.hpp"
#include "game/targets/Obstacle.hpp"
#include "game/targets/Target.hpp"
#include "game/targets/TargetShape.hpp"
#include "game/targets/TargetShapeController.hpp"
#include "platform/anim/IdleAnimation.hpp"
#include "platform/anim/TransitionSet.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneComponents.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Demolition.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/tween/TweenAnimation.hpp"

namespace game {

namespace {

using platform::GameObject;

// Also the highest skin id: CheckTemplate counts from 0 up to and including it, so targetSkins
// needs ten filled places.
constexpr int kSkinCount = 9;
// An obstacle's body and the ground it stands on differ at least this much in luminance.
constexpr double kObstacleContrast = 3.0;

// Looks only at the object's own components; a tween on a child does not count.
bool HasTween(const GameObject& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (platform::ComponentCast<platform::TweenAnimation>(o.GetComponentAt(i))) return true;
    return false;
}

// The climb starts at the object itself, so an object lies within itself. A null object gives
// false.
bool Within(const GameObject* o, const GameObject& ancestor) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// Relative luminance of an sRGB colour, and the contrast ratio of two, as web accessibility rules
// measure them: 1 for the same colour, 21 for black on white.
double Luminance(const glm::vec4& c) {
    // The weights below apply to linear light, so each stored channel is converted first. A
    // channel of 1 stays 1, and as the weights add up to 1, white has luminance 1.
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(const glm::vec4& a, const glm::vec4& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string Hex(const glm::vec4& c) {
    // Room for the hash sign, six digits and the terminator. The clamp below holds each channel to
    // two digits: 0.5 becomes 127.5, rounds to 128 and prints as 80.
    char text[8];
    const auto byte = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// What a model mostly shows: its main shape in the renderer's colour, or else its first part (the body;
// later parts are trims) tinted by it.
std::optional<glm::vec4> BodyColour(const platform::MeshRenderer& m) {
    if (m.mesh.shape != platform::ShapeKind::None) return m.color;
    // No colour means there is nothing to compare, and the callers skip such a renderer without a
    // fault.
    if (m.parts.empty()) return std::nullopt;
    // The tint multiplies channel by channel: a part's 0.8 under a renderer's 0.5 shows as 0.4.
    return m.parts.front().color * m.color;
}

// Keeps a station together with the words that open its fault messages, so the checks need not
// work out the level again. The target belongs to the scene.
struct Station {
    Target* target;
    std::string where;  // "level 'Level0', station 2"
};

// One object serves one run: Run gives its error list away and anyNormal_ is never set back. The
// level and the managers are only borrowed and must outlive it.
class Rules {
public:
    explicit Rules(const LevelManager& level, const ExplodeManager* explode)
        : level_(level), explode_(explode) {}

    platform::ContentErrors Run(const std::vector<Env*>& envs) {
        envs_ = envs;
        int longest = 0;
        std::string longestLevel;
        for (const auto& root : level_.levelRoots) {
            if (!root) continue;
            const int normal = CheckLevel(root->gameObject());
            // Only a strictly larger count replaces the record, so a tie keeps the earlier level:
            // counts of 3, 5 and 5 name the second one.
            if (normal > longest) {
                longest = normal;
                longestLevel = root->gameObject().name();
            }
        }
        // Only normal stations copy the template, so levels made of bosses alone may leave it
        // unset.
        if (anyNormal_) CheckTemplate();
        CheckFragmentLists(longest, longestLevel);
        return std::move(errors_);
    }

private:
    void Add(const GameObject& at, std::string component, std::string field, std::string message) {
        errors_.push_back({{}, at.Path(), std::move(component), std::move(field), std::move(message)});
    }

    // One level root: its numbering and each station. Returns its number of normal stations.
    int CheckLevel(const GameObject& root) {
        std::vector<Station> stations;
        // Inactive objects are included, so a station that is switched off in the scene is checked
        // like the others.
        for (Target* t : root.GetComponentsInChildren<Target>(true))
            stations.push_back(
                {t, "level " + Quoted(root.name()) + ", station " + std::to_string(t->targetID)});
        // With the numbers broken, which station is the last means nothing: one fault, one line.
        if (CheckNumbering(root, stations)) CheckFinal(stations);
        int normal = 0;
        // These checks look at one station at a time, so they run even when the numbering is
        // broken.
        for (const Station& s : stations) {
            CheckStation(s);
            if (!s.target->isBoss) ++normal;
        }
        anyNormal_ = anyNormal_ || normal > 0;
        // The environment key comes from the level's LevelLoader; a level without one has no
        // ground to compare with.
        if (const auto* loader = root.GetComponent<LevelLoader>()) CheckContrast(root, loader->useEnv);
        return normal;
    }

    // Each obstacle's body against the ground and the track of the level's environment.
    void CheckContrast(const GameObject& root, EnvironmentKey key) {
        for (const Env* env : envs_) {
            if (env->setAs != key) continue;
            // The two surfaces are judged separately, so one obstacle can be reported against
            // both. A surface that is missing or has no colour is passed over.
            for (const char* ground : {"Ground", "Path"}) {
                const GameObject* g = env->gameObject().Find(ground);
                const auto* m = g ? g->GetComponent<platform::MeshRenderer>() : nullptr;
                const auto back = m ? BodyColour(*m) : std::nullopt;
                if (!back) continue;
                for (const Obstacle* ob : root.GetComponentsInChildren<Obstacle>(true)) {
                    const auto* r = ob->gameObject().GetComponent<platform::MeshRenderer>();
                    const auto body = r ? BodyColour(*r) : std::nullopt;
                    if (!body) continue;
                    const double ratio = Contrast(*body, *back);
                    if (ratio >= kObstacleContrast) continue;
                    char figure[16];
                    std::snprintf(figure, sizeof figure, "%.2f", ratio);
                    Add(ob->gameObject(), "MeshRenderer", "parts",
                        "level " + Quoted(root.name()) + ": obstacle colour " + Hex(*body) + " against " +
                            Quoted(env->gameObject().name() + "/" + ground) + " " + Hex(*back) + " is " +
                            figure + ":1, under " + std::to_string(static_cast<int>(kObstacleContrast)) +
                            ":1: the player cannot tell it from the track");
                }
            }
        }
    }

    // One line per level: the numbers must be exactly 1..n, so the fault always shows on a station whose
    // number is out of range or taken twice.
    bool CheckNumbering(const GameObject& root, const std::vector<Station>& stations) {
        if (stations.empty()) {
            Add(root, "Target", {}, "level " + Quoted(root.name()) + " has no station");
            return false;
        }
        // With n stations, numbers that stay within 1..n and never repeat must fill the whole
        // range, so no separate search for gaps is needed. Numbers 1, 2 and 4 are caught at 4,
        // which is above 3; numbers 1, 3 and 3 are caught at the second 3.
        const int n = static_cast<int>(stations.size());
        std::map<int, int> seen;
        const Station* culprit = nullptr;
        for (const Station& s : stations) {
            const int k = s.target->targetID;
            // Tested before this station is counted, so a count above zero means an earlier
            // station holds the number. The first culprit is kept, but counting goes on to
            // complete the list for the message.
            if (!culprit && (k < 1 || k > n || seen[k] > 0)) culprit = &s;
            ++seen[k];
        }
        if (!culprit) return true;
        std::string numbers;
        // The map is in ascending order and each number is written as often as it occurs: 3, 1, 3
        // is told as "1, 3, 3".
        for (const auto& [k, count] : seen)
            for (int i = 0; i < count; ++i) numbers += (numbers.empty() ? "" : ", ") + std::to_string(k);
        Add(culprit->target->gameObject(), "Target", "targetID",
            culprit->where + ": station numbers are " + numbers + "; they must run 1.." + std::to_string(n) +
                " without gaps or repeats");
        return false;
    }

    // Exactly one final station, the last one.
    void CheckFinal(const std::vector<Station>& stations) {
        if (stations.empty()) return;
        // Points at the element inside the vector, so the loop below can recognise the last
        // station by its address. The numbers are already known to be unique here, which leaves no
        // tie.
        const Station* last = &*std::max_element(
            stations.begin(), stations.end(),
            [](const Station& a, const Station& b) { return a.target->targetID < b.target->targetID; });
        bool anyFinal = false;
        for (const Station& s : stations) {
            if (!s.target->isFinal) continue;
            // Set for a wrongly placed mark too. With station 2 of 3 marked and station 3 not,
            // only the misplaced mark is reported.
            anyFinal = true;
            if (&s != last)
                Add(s.target->gameObject(), "Target", "isFinal",
                    s.where + ": marked final, but station " + std::to_string(last->target->targetID) +
                        " is the last one (exactly one final station, the last)");
        }
        if (!anyFinal)
            Add(last->target->gameObject(), "Target", "isFinal",
                last->where + ": the level has no final station; its last station must be marked final");
    }

    void CheckStation(const Station& s) {
        const GameObject& o = s.target->gameObject();
        if (!o.GetComponent<platform::Collider>())
            Add(o, "Target", {},
                s.where + ": no hit volume (collider) on the station object, the fire ray cannot meet it");
        const GameObject* obstacles = o.Find("Obstacles");
        // Find alone does not settle where the child sits; the parent test insists on a direct
        // child.
        if (!obstacles || obstacles->parent() != &o)
            Add(o, "Target", {}, s.where + ": no direct child \"Obstacles\"");
        else
            CheckObstacles(s, *obstacles);
        // Gems are looked for in the whole station, while obstacles are looked for only below
        // "Obstacles".
        for (Gem* g : o.GetComponentsInChildren<Gem>(true)) CheckGem(s, *g);
        if (s.target->isBoss) CheckBoss(s);
    }

    void CheckObstacles(const Station& s, const GameObject& obstacles) {
        for (Obstacle* ob : obstacles.GetComponentsInChildren<Obstacle>(true))
            if (!ob->gameObject().GetComponent<platform::Collider>())
                Add(ob->gameObject(), "Obstacle", {},
                    s.where + ": obstacle without a collider on its object, the fire ray cannot meet it");
    }

    void CheckGem(const Station& s, const Gem& g) {
        const GameObject& o = g.gameObject();
        if (!o.GetComponent<platform::Collider>())
            Add(o, "Gem", {},
                s.where + ": gem without a collider on its object, the fire ray cannot meet it");
        if (!o.GetComponent<platform::TransitionSet>())
            Add(o, "Gem", {}, s.where + ": gem without a TransitionSet (its pickup sound) on its object");
        if (!o.GetComponentInChildren<platform::IdleAnimation>(true))
            Add(o, "Gem", {}, s.where + ": gem without an IdleAnimation on itself or below");
    }

    void CheckBoss(const Station& s) {
        const GameObject& o = s.target->gameObject();
        const GameObject* boss = o.Find("Boss");
        const auto* controller = boss ? boss->GetComponent<BossShapeController>() : nullptr;
        // A missing boss also leaves the controller null, so the parent is read only when the boss
        // exists.
        if (!controller || boss->parent() != &o) {
            Add(o, "Target", "isBoss",
                s.where + ": boss station without a direct child \"Boss\" carrying a BossShapeController");
            return;
        }
        const GameObject* launcher = boss->Find("Launcher_Boss");
        // A chain, so a launcher gets one fault at a time: a missing object first, then its
        // movement, then its shape.
        if (!launcher || launcher->parent() != boss)
            Add(*boss, "BossShapeController", {},
                s.where + ": boss without a direct child \"Launcher_Boss\"");
        else if (!HasTween(*launcher))
            Add(*launcher, "BossShapeController", {},
                s.where + ": \"Launcher_Boss\" has no TweenAnimation (its movement)");
        else if (!launcher->GetComponentInChildren<TargetShape>(true))
            Add(*launcher, "BossShapeController", {},
                s.where + ": \"Launcher_Boss\" has no TargetShape on itself or below");
        // The effect is optional and an unset one passes. Destroy switches it on just before
        // switching off the boss, so an effect below the boss would vanish with it.
        if (controller->explosionFX && Within(controller->explosionFX.Get(), *boss))
            Add(*boss, "BossShapeController", "explosionFX",
                s.where + ": the effect lies inside the boss, which is switched off when it breaks");
        CheckBossSet(s, *boss, controller->bossType);
    }

    void CheckBossSet(const Station& s, const GameObject& boss, int bossType) {
        if (!explode_) return;  // reported once, with the fragment lists
        const auto& sets = explode_->bossFragmentRoot;
        // The range is tested before the list is indexed. With two sets, only 0 and 1 can pass,
        // and an empty slot counts as no set.
        if (bossType < 0 || bossType >= static_cast<int>(sets.size()) || !sets[bossType])
            Add(boss, "BossShapeController", "bossType",
                s.where + ": bossType " + std::to_string(bossType) + " has no set in bossFragmentRoot (" +
                    std::to_string(sets.size()) + " sets)");
    }

    void CheckTemplate() {
        const GameObject* tmpl = level_.TargetTemplate.Get();
        const auto* controller = tmpl ? tmpl->GetComponent<TargetShapeController>() : nullptr;
        // Covers an unset template as well as one without the controller. The fault goes to the
        // LevelManager, since there may be no template object to name.
        if (!controller) {
            Add(level_.gameObject(), "LevelManager", "TargetTemplate",
                "normal stations copy TargetTemplate, which is not set or has no TargetShapeController");
            return;
        }
        for (int id = 0; id <= kSkinCount; ++id) {
            // A list that is too short and an empty slot are the same fault. The loop then goes
            // on, so one run names every missing id.
            const bool has =
                id < static_cast<int>(controller->targetSkins.size()) && controller->targetSkins[id];
            if (!has) {
                Add(*tmpl, "TargetShapeController", "targetSkins",
                    "no skin object for skin id " + std::to_string(id));
                continue;
            }
            CheckSkin(*controller->targetSkins[id], id);
        }
    }

    void CheckSkin(const GameObject& skin, int id) {
        const std::string what = "skin " + std::to_string(id) + " (" + Quoted(skin.name()) + ")";
        if (!HasTween(skin))
            Add(skin, "TargetShapeController", "targetSkins",
                what + " has no TweenAnimation (its entrance) on its own object");
        if (!skin.GetComponentInChildren<TargetShape>(true))
            Add(skin, "TargetShapeController", "targetSkins",
                what + " has no TargetShape on itself or below");
    }

    void CheckFragmentLists(int longest, const std::string& longestLevel) {
        if (!explode_) {
            // A manager is asked for only when some level has a target to break. The longest count
            // covers normal stations, so bosses are looked for separately.
            if (longest > 0 || anyBoss())
                Add(level_.gameObject(), "ExplodeManager", {},
                    "the level scene has no ExplodeManager, so no target can break into fragments");
            return;
        }
        const ExplodeManager& e = *explode_;
        // Each name is spelled like its field, because it is also the field the fault is reported
        // under.
        const std::pair<const char*, const ExplodeManager::SetList*> lists[] = {
            {"bullseye01FragmentRoot", &e.bullseye01FragmentRoot},
            {"bullseye02FragmentRoot", &e.bullseye02FragmentRoot},
            {"bullseye03FragmentRoot", &e.bullseye03FragmentRoot},
            {"bullseye04FragmentRoot", &e.bullseye04FragmentRoot},
            {"hambugerFragmentRoot", &e.hambugerFragmentRoot},
            {"cakeFragmentRoot", &e.cakeFragmentRoot},
            {"tomatoFragmentRoot", &e.tomatoFragmentRoot},
            {"pumpkinFragmentRoot", &e.pumpkinFragmentRoot},
            {"icecreamFragmentRoot", &e.icecreamFragmentRoot},
            {"bossFragmentRoot", &e.bossFragmentRoot}};
        for (const auto& [name, list] : lists) {
            // Counts filled slots, not the list's length: six slots with two empty make four sets,
            // too few for a level with five normal stations.
            int live = 0;
            for (const auto& set : *list)
                if (set) {
                    ++live;
                    CheckSet(*set, name);
                }
            // Each ordinary list must cover the longest level by itself. The boss list is exempt,
            // as CheckBossSet already looks up the set each boss asks for. With no normal stations
            // the longest count is 0, so this never fires with an empty level name.
            if (list != &e.bossFragmentRoot && live < longest)
                Add(e.gameObject(), "ExplodeManager", name,
                    std::string(name) + " holds " + std::to_string(live) + " sets, but level " +
                        Quoted(longestLevel) + " has " + std::to_string(longest) + " normal stations");
        }
    }

    // The three tests are independent, so one set can bring three faults. Boss sets go through
    // them too.
    void CheckSet(const GameObject& set, const char* list) {
        const auto* body = set.GetComponent<platform::DemolitionBody>();
        if (!body || body->kind() != platform::BodyKind::FragmentRoot)
            Add(set, "ExplodeManager", list,
                "fragment set " + Quoted(set.name()) + " has no FragmentRoot on its root");
        if (!set.GetComponent<platform::FragmentExplosion>())
            Add(set, "ExplodeManager", list,
                "fragment set " + Quoted(set.name()) + " has no FragmentExplosion on its root");
        if (set.childCount() == 0)
            Add(set, "ExplodeManager", list, "fragment set " + Quoted(set.name()) + " has no pieces");
    }

    // Searches the levels anew and stops at the first boss, inactive ones included.
    bool anyBoss() const {
        for (const auto& root : level_.levelRoots)
            if (root)
                for (Target* t : root->gameObject().GetComponentsInChildren<Target>(true))
                    if (t->isBoss) return true;
        return false;
    }

    const LevelManager& level_;
    const ExplodeManager* explode_;
    std::vector<Env*> envs_;
    bool anyNormal_ = false;
    platform::ContentErrors errors_;
};

}  // namespace

platform::ContentErrors CheckLevelScene(const platform::Scene& scene) {
    const auto levels = platform::ComponentsInScene<LevelManager>(scene);
    // A scene without a LevelManager is not held to these rules, so an empty result can also mean
    // that nothing was checked.
    if (levels.empty()) return {};
    const auto explodes = platform::ComponentsInScene<ExplodeManager>(scene);
    // Only the first manager of each kind is used. A missing ExplodeManager is passed on as null,
    // which the fragment checks handle.
    return Rules(*levels.front(), explodes.empty() ? nullptr : explodes.front())
        .Run(platform::ComponentsInScene<Env>(scene));
}

}  // namespace game
