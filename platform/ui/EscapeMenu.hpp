// What Esc, Space and Enter do on a desktop, and the pause panel: Esc closes the topmost open panel of
// its list (pressing that panel's close button, so the panel's own closing runs), pauses with the pause
// panel when none is open, and resumes when paused. Space and Enter press the default button of the
// topmost open panel (a closable panel's close button, or the first pressable of a listed panel's
// defaults: Retry, Continue) and resume when paused; with no panel open Space fires as a tap. While a
// hold (a full-screen ad) is on, the keys go to the hold instead. The pause panel is shown exactly while the
// player's pause lasts, whatever began it (a lost window focus too). Its Resume operation is for the panel's
// buttons.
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
    // Keycodes of Esc, Space, Enter and the keypad's Enter (SDLK_ESCAPE, SDLK_SPACE, SDLK_RETURN,
    // SDLK_KP_ENTER).
    static constexpr int kEscape = 27;
    static constexpr int kSpace = ' ';
    static constexpr int kEnter = 13;
    static constexpr int kKeypadEnter = 0x40000058;

    struct Closable {
        Ref<GameObject> panel;
        // Pressed to close the panel; without one (or when it cannot be pressed) the panel is hidden.
        Ref<Button> close;
        void Fields(FieldVisitor& v);
    };
    std::vector<Closable> panels;
    // A panel that Esc leaves alone but whose default Space and Enter press: the first of `buttons`
    // that can be pressed now.
    struct WithDefault {
        Ref<GameObject> panel;
        std::vector<Ref<Button>> buttons;
        void Fields(FieldVisitor& v);
    };
    std::vector<WithDefault> defaults;
    Ref<GameObject> pausePanel;

    void Fields(FieldVisitor& v) override;
    void Validate(ContentErrors& out) const override;

    // The Esc key: close, pause or resume, as above.
    void OnEscape();
    // Ends the player's pause, whatever began it.
    void Resume();
    // Space or Enter: presses the default as above; false (the key left to the tap path) when no
    // listed panel is open and the game is not paused.
    bool OnConfirm();
    // The open listed panel drawn on top (later in drawing order), or null; `withDefaults` counts the
    // panels of `defaults` too.
    GameObject* TopOpenPanel(bool withDefaults = false) const;

protected:
    void Connect(Connections& links) override;
    void OnEnable() override;

private:
    void ShowPausePanel(bool show);
};

}  // namespace platform
