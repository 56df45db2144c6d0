// What Esc does on a desktop, and the pause panel: the key closes the topmost open panel of its list
// (pressing that panel's close button, so the panel's own closing runs), pauses with the pause panel
// when none is open, and resumes when paused. While a hold (a full-screen ad) is on, the key goes to the
// hold instead. The pause panel is shown exactly while the player's pause lasts, whatever began it (a
// lost window focus too). Its Resume operation is for the panel's buttons.
#pragma once

#include <vector>

#include "platform/content/ContentError.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace platform {

class Button;
class FieldVisitor;

class EscapeMenu : public Component {
public:
    // Keycode of Esc (SDLK_ESCAPE).
    static constexpr int kEscape = 27;

    struct Closable {
        Ref<GameObject> panel;
        // Pressed to close the panel; without one (or when it cannot be pressed) the panel is hidden.
        Ref<Button> close;
        void Fields(FieldVisitor& v);
    };
    std::vector<Closable> panels;
    Ref<GameObject> pausePanel;

    void Fields(FieldVisitor& v) override;
    void Validate(ContentErrors& out) const override;

    // The Esc key: close, pause or resume, as above.
    void OnEscape();
    // Ends the player's pause, whatever began it.
    void Resume();
    // The open listed panel drawn on top (later in drawing order), or null.
    GameObject* TopOpenPanel() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowPausePanel(bool show);

    int keyListener_ = 0;
    int pauseListener_ = 0;
};

}  // namespace platform
