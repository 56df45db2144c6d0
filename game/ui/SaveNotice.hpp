// A small notice over the game when progress cannot be kept (disk full, read-only folder, folder in use
// by another game, a save file that cannot be opened) or an unreadable save file was set aside. It never
// takes a tap and never stops play. Reads the progress store each frame.
#pragma once

#include <string>

#include "game/data/SaveWriter.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

class SaveNotice : public platform::Component {
public:
    // The box shown and hidden; its label child carries a LocalizedText.
    platform::Ref<platform::GameObject> panel;
    platform::Ref<platform::GameObject> label;
    // How long the set-aside notice stays (the save problems stay while they last).
    float setAsideSeconds = 8.0f;

    void Fields(platform::FieldVisitor& v) override;

    // The translation name shown for a problem; empty for None.
    static std::string TermFor(SaveProblem problem);
    static constexpr const char* kSetAsideTerm = "SaveNotice/SetAside";

    // The term on show now; empty while hidden.
    const std::string& Showing() const { return showing_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Show(const std::string& term);

    std::string showing_;
    double setAsideUntil_ = -1.0;
};

}  // namespace game
