// The loading screen: enabling its object starts a level. It announces the loading, swaps the played
// copy of the level scene for a fresh one, fills its bar over `loadTime`, then hides itself and
// announces that loading is done. The level starts only once the save writer has every record handed
// over before it on disk, so a level completed just before is never lost to a kill after the next one
// is playing.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/TextLabel.hpp"

namespace game {

class LoadingPanel : public platform::Component {
public:
    static constexpr const char* kLevelScene = "Scenes/LevelDesign_v2";

    float loadTime = 0.0f;
    platform::Ref<platform::GameObject> bar;
    platform::Ref<platform::TextLabel> text;

    void Fields(platform::FieldVisitor& v) override;
    void Update() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BarFilled();
};

}  // namespace game
