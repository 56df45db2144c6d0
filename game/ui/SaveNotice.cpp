/*
 * Turns the store's current save trouble into a translation term and shows or hides one box to
 * match. Start sets the deadline of the set-aside notice, Update picks the term each frame, and
 * Show applies it and remembers it in showing_, so the panel and label are touched only when the
 * term changes.
 */
#include "game/ui/SaveNotice.hpp"

#include "game/data/UserDataManager.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/LocalizedText.hpp"

namespace game {

void SaveNotice::Fields(platform::FieldVisitor& v) {
    v("panel", panel);
    v("label", label);
    v("setAsideSeconds", setAsideSeconds);
}

std::string SaveNotice::TermFor(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::None:
            return {};
        case SaveProblem::DiskFull:
            return "SaveNotice/DiskFull";
        case SaveProblem::ReadOnly:
            return "SaveNotice/ReadOnly";
        case SaveProblem::WriteFailed:
            return "SaveNotice/WriteFailed";
        case SaveProblem::FolderInUse:
            return "SaveNotice/FolderInUse";
        case SaveProblem::FileRefused:
            return "SaveNotice/FileRefused";
    }
    // Reached only by a value outside the enumerators above; it counts as no problem and shows
    // nothing.
    return {};
}

void SaveNotice::Start() {
    if (panel) panel->SetActive(false);
    const UserDataManager* store = UserDataManager::In(world());
    // Started at time 2 with the default 8 seconds, the notice can show until time 10. With
    // nothing set aside the deadline stays at -1.
    if (store && !store->SetAsidePath().empty()) setAsideUntil_ = world().time().time + setAsideSeconds;
}

// A problem with saving outranks the set-aside notice: it is what the player can act on.
void SaveNotice::Update() {
    const UserDataManager* store = UserDataManager::In(world());
    std::string term = store ? TermFor(store->SaveTrouble()) : std::string();
    if (term.empty() && world().time().time < setAsideUntil_) term = kSetAsideTerm;
    if (term != showing_) Show(term);
}

void SaveNotice::Show(const std::string& term) {
    showing_ = term;
    // An empty term leaves the old text in the label, since the box is being hidden anyway.
    if (!term.empty() && label)
        if (auto* text = label->GetComponent<platform::LocalizedText>()) text->SetTerm(term);
    if (panel) panel->SetActive(!term.empty());
}

}  // namespace game
