#include "platform/ui/LocalizedText.hpp"

#include <spdlog/spdlog.h>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/UiSystem.hpp"

namespace platform {

void LocalizedText::Fields(FieldVisitor& v) {
    v("term", term);
}

void LocalizedText::SetTerm(std::string name) {
    term = std::move(name);
    Apply();
}

void LocalizedText::Apply() {
    if (term.empty()) return;
    auto* label = gameObject().GetComponent<TextLabel>();
    if (!label) {
        spdlog::warn("ui: '{}' has a LocalizedText but no TextLabel to show '{}' in", gameObject().Path(),
                     term);
        return;
    }
    // Worlds without a UI system have no table: the name stands in, as for any missing entry.
    UiSystem* ui = UiSystem::Of(world());
    label->text = ui ? ui->localization().Text(term) : term;
}

}  // namespace platform
