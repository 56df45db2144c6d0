/*
 * Runs three passes over one built scene and gathers what they find in a single list of errors.
 * CheckMenuScene owns that list and lends it to each pass in turn; a pass only appends, so one
 * broken rule does not hide another. Findings go through Problem, which ties the message to the
 * path of the object, its component type and the field.
 */
#include "game/achievements/MenuContentRules.hpp"

#include <map>

#include "game/achievements/AchievementManager.hpp"
#include "game/targets/TargetItemButton.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneComponents.hpp"
#include "platform/ui/Localization.hpp"
#include "platform/ui/LocalizedText.hpp"

namespace game {

namespace {

platform::ContentError Problem(const platform::Component& c, const char* type, std::string field,
                               std::string message) {
    platform::ContentError e;
    e.objectPath = c.gameObject().Path();
    e.component = type;
    e.field = std::move(field);
    e.message = std::move(message);
    return e;
}

void CheckSkinIds(const platform::Scene& scene, platform::ContentErrors& out) {
    std::map<int, const TargetItemButton*> seller;
    for (const TargetItemButton* b : platform::ComponentsInScene<TargetItemButton>(scene)) {
        // emplace keeps the first button seen for an id, so of three buttons with targetID 4 the
        // second and third are each reported against the first.
        const auto [it, fresh] = seller.emplace(b->targetID, b);
        if (!fresh)
            out.push_back(Problem(*b, "TargetItemButton", "targetID",
                                  "skin " + std::to_string(b->targetID) + " is already sold by '" +
                                      it->second->gameObject().Path() + "'"));
    }
}

void CheckGoalTexts(const platform::Scene& scene, const platform::Localization& texts,
                    platform::ContentErrors& out) {
    for (const AchievementManager* list : platform::ComponentsInScene<AchievementManager>(scene))
        for (std::size_t i = 0; i < list->allData.size(); ++i) {
            // The key is the prefix joined to codeName, so goal "abc" needs the text
            // "CodeNames/abc"; the index goes into the reported field to tell the goals of one
            // list apart.
            const std::string name = "CodeNames/" + list->allData[i].codeName;
            if (!texts.Has(name))
                out.push_back(Problem(*list, "AchievementManager",
                                      "allData[" + std::to_string(i) + "].codeName",
                                      "no text '" + name + "' in text/en.json"));
        }
}

// A label whose term has no text shows the bare term to the player, so it is refused here; an empty
// term is one the code sets when the label shows.
void CheckLabelTexts(const platform::Scene& scene, const platform::Localization& texts,
                     platform::ContentErrors& out) {
    for (const platform::LocalizedText* label : platform::ComponentsInScene<platform::LocalizedText>(scene))
        if (!label->term.empty() && !texts.Has(label->term))
            out.push_back(
                Problem(*label, "LocalizedText", "term", "no text '" + label->term + "' in text/en.json"));
}

}  // namespace

// An empty result means that no rule was broken; otherwise the errors come grouped by pass, in the
// order of the calls.
platform::ContentErrors CheckMenuScene(const platform::Scene& scene, const platform::Localization& texts) {
    platform::ContentErrors out;
    CheckSkinIds(scene, out);
    CheckGoalTexts(scene, texts, out);
    CheckLabelTexts(scene, texts, out);
    return out;
}

}  // namespace game
