// The achievements list: builds one row per goal definition under the list's content once, and on
// each refresh orders the rows (reached and unclaimed on top, claimed at the bottom, the next open goal
// of each kind between), sizes the content, sets the notification dot and saves. Lives for the whole
// run. Main thread only.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "game/achievements/AchievementItemData.hpp"
#include "platform/content/ContentError.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Singleton.hpp"

namespace game {

class AchievementItem;

class AchievementManager : public platform::Component, public platform::Singleton<AchievementManager> {
public:
    // Holds a RectTransform whose size each refresh sets.
    platform::Ref<platform::GameObject> listRoot;
    // Carries an AchievementItem and a RectTransform; copied once per definition.
    platform::Ref<platform::GameObject> itemTemplate;
    // Carries a TweenAnimation that restarts whenever a reward is waiting.
    platform::Ref<platform::GameObject> notifyDot;
    std::vector<AchievementItemData> allData;

    glm::vec2 itemSize{0.0f};
    std::vector<platform::Ref<AchievementItem>> allItems;

    void Fields(platform::FieldVisitor& v) override;
    void Validate(platform::ContentErrors& out) const override;

    // Refreshes, orders and hides the rows, sets the dot and the list height, then saves progress.
    void UpdateList();
    // UpdateList without the save: every refresh step up to it (benchmarks time the two apart).
    void RefreshRows();
    void HideNotify();

protected:
    void Awake() override;
    void Connect(platform::Connections& links) override;

private:
    void BuildList();
    void ShowNotify();
};

}  // namespace game
