// One row of the achievements list: reads its goal's progress, fills its circle and percent label,
// turns its colour and shows its claim button once the goal is reached, and pays the reward once.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "game/achievements/AchievementItemData.hpp"
#include "platform/content/ContentError.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Subscription.hpp"

namespace platform {
class BoxShape;
class CircleFill;
class LocalizedText;
class TextLabel;
}  // namespace platform

namespace game {

class AchievementItem : public platform::Component {
public:
    platform::Ref<platform::GameObject> claimButton;
    glm::vec4 defaultColor{1.0f};
    glm::vec4 achievedColor{1.0f};

    std::string codeName;
    std::int32_t goalToReach = 0;
    std::int32_t reward = 0;
    bool hidden = false;
    std::string nextToReveal;
    std::int32_t current = 0;

    bool Achieved() const { return achieved_; }
    bool Claimed() const { return claimed_; }
    AchievementKey KeyToWatch() const { return keyToWatch_; }

    void Fields(platform::FieldVisitor& v) override;
    void Validate(platform::ContentErrors& out) const override;

    void Init(const AchievementItemData& data);
    void UpdateProgress();
    // The claim button's handler: pays once, however often it is pressed.
    void ClaimReward();

    // The progress value `key` reads from the store.
    std::int32_t ProgressOf(AchievementKey key) const;

protected:
    void Awake() override;

private:
    // Finds "ClaimButton", hides it and attaches ClaimReward, once: from Awake, or from Init when the
    // row is copied under a hidden panel and wakes only later.
    void TakeClaimButton();
    // The children a refresh writes to, looked up once rather than by path on every refresh.
    void TakeParts();

    platform::Ref<platform::TextLabel> nameLabel_;
    platform::Ref<platform::LocalizedText> nameText_;
    platform::Ref<platform::BoxShape> bg_;
    platform::Ref<platform::CircleFill> circle_;
    platform::Ref<platform::TextLabel> percent_;
    bool partsTaken_ = false;

    bool achieved_ = false;
    bool claimed_ = false;
    AchievementKey keyToWatch_ = AchievementKey::Score;
    bool claimAttached_ = false;
    platform::Subscription claimClick_;
};

}  // namespace game
