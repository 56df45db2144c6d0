/*
 * Turns Esc, Space and Enter into closing a panel, pressing a default button, pausing or resuming,
 * and keeps the pause panel in step with the pause state. Connect hooks the keys and the pause
 * listener up; OnEscape and OnConfirm then ask the same questions in the same order: is there a
 * hold, is the game paused, which listed panel is on top. Neither handler shows the pause panel
 * itself: they begin or end the pause, and the listener follows.
 */
#include "platform/ui/EscapeMenu.hpp"

#include "platform/content/ContentError.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/Connections.hpp"
#include "platform/core/Pause.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiSystem.hpp"

namespace platform {

void EscapeMenu::Closable::Fields(FieldVisitor& v) {
    v("panel", panel);
    v("close", close);
}

void EscapeMenu::WithDefault::Fields(FieldVisitor& v) {
    v("panel", panel);
    v("buttons", buttons);
}

void EscapeMenu::Fields(FieldVisitor& v) {
    v("panels", panels);
    v("defaults", defaults);
    v("pausePanel", pausePanel);
}

// A closable without a close button is no error, because OnEscape then hides the panel itself.
void EscapeMenu::Validate(ContentErrors& out) const {
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (!panels[i].panel) AddFieldError(out, "panels", "entry " + std::to_string(i) + " names no panel");
    for (std::size_t i = 0; i < defaults.size(); ++i)
        if (!defaults[i].panel || defaults[i].buttons.empty())
            AddFieldError(out, "defaults", "entry " + std::to_string(i) + " names no panel or no button");
    if (!pausePanel) AddFieldError(out, "pausePanel", "no pause panel");
}

void EscapeMenu::Connect(Connections& links) {
    if (Input* input = Input::Of(world())) {
        links.Add(input->AddKeyListener([this](int key) {
            if (key == kEscape) OnEscape();
        }));
        // The claim's result says whether the key was used up. The key test comes first, so
        // OnConfirm, which acts as well as answers, runs for these three keys alone.
        links.Add(input->AddKeyClaim([this](int key) {
            return (key == kSpace || key == kEnter || key == kKeypadEnter) && OnConfirm();
        }));
    }
    // The panel is for the player's pause: an ad holding the game shows itself.
    if (Pause* pause = Pause::Of(world()))
        links.Add(pause->AddListener(
            [this, pause](bool) { ShowPausePanel(pause->reason() != Pause::Reason::None); }));
}

// The listener reports changes, so a pause already in force when this component is enabled has to
// be picked up here.
void EscapeMenu::OnEnable() {
    if (Pause* pause = Pause::Of(world())) ShowPausePanel(pause->reason() != Pause::Reason::None);
}

void EscapeMenu::ShowPausePanel(bool show) {
    if (pausePanel && pausePanel->activeSelf() != show) pausePanel->SetActive(show);
}

// Each match overwrites the last, so the panel visited latest wins: with two listed siblings open,
// the later one, and a listed child over its listed parent.
GameObject* EscapeMenu::TopOpenPanel(bool withDefaults) const {
    const UiSystem* ui = UiSystem::Of(world());
    if (!ui) return nullptr;
    GameObject* top = nullptr;
    // Drawing order visits only active objects, parents before children and later siblings later.
    for (Canvas* canvas : ui->Canvases())
        ui->ForEachNode(*canvas, [this, withDefaults, &top](GameObject& o, const UiSpace&) {
            for (const Closable& c : panels)
                if (c.panel.Get() == &o) top = &o;
            if (withDefaults)
                for (const WithDefault& d : defaults)
                    if (d.panel.Get() == &o) top = &o;
        });
    return top;
}

bool EscapeMenu::OnConfirm() {
    Pause* pause = Pause::Of(world());
    if (pause && pause->EscapeHold()) return false;
    if (pause && pause->paused()) {
        pause->End();
        return true;
    }
    GameObject* top = TopOpenPanel(true);
    if (!top) return false;
    // An open panel takes the key even while its button cannot be pressed yet (still coming in): a
    // press there would reach the panel, not the track, all the same.
    for (const Closable& c : panels)
        if (c.panel.Get() == top) {
            if (Button* close = c.close.Get(); close && close->clickable()) close->Click();
            return true;
        }
    // Buttons are tried in list order: if the first cannot be clicked, the second gets the press,
    // and the return keeps it to one click.
    for (const WithDefault& d : defaults)
        if (d.panel.Get() == top)
            for (const Ref<Button>& b : d.buttons)
                if (Button* button = b.Get(); button && button->clickable()) {
                    button->Click();
                    return true;
                }
    return true;
}

void EscapeMenu::OnEscape() {
    Pause* pause = Pause::Of(world());
    // An ad in front of the game takes the key (its own close); nothing pauses or resumes under it.
    if (pause && pause->EscapeHold()) return;
    if (pause && pause->paused()) {
        pause->End();
        return;
    }
    // Panels listed only in `defaults` are not counted here, so with just one of those open Esc
    // goes on to begin a pause.
    if (GameObject* top = TopOpenPanel()) {
        for (const Closable& c : panels) {
            if (c.panel.Get() != top) continue;
            if (Button* close = c.close.Get(); close && close->clickable())
                close->Click();
            else
                top->SetActive(false);
            // Stops here so that the press that closed a panel does not also pause the game.
            return;
        }
    }
    if (pause) pause->Begin(Pause::Reason::Menu);
}

void EscapeMenu::Resume() {
    if (Pause* pause = Pause::Of(world())) pause->End();
}

}  // namespace platform
