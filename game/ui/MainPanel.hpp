// The main menu over the first station: its four buttons come in when a level is about to start and
// slide aside at the first shot; the rate box opens at two fixed player levels.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

class MainPanel : public platform::Component {
public:
    platform::Ref<platform::GameObject> rateBox;

    void Fields(platform::FieldVisitor& v) override;

    // Handlers of the hub's events
    // A level about to start at player level `level`.
    void ShowUIButtons(int level);
    void HideUIButtons();

    // Buttons and the offset each one moves aside by, relative to where it stands.
    static constexpr float kSlide = 150.0f;
    static constexpr float kSlideDuration = 0.5f;

protected:
    void Awake() override;
    void Connect(platform::Connections& links) override;

private:
    void SlideAside(const char* button, float offset, float delay);
};

}  // namespace game
