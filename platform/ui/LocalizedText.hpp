// Shows the text for a translation name in the TextLabel on the same object, when enabled and whenever
// the name changes. An empty name leaves the label's text as the scene or code set it.
#pragma once

#include <string>

#include "platform/core/Component.hpp"

namespace platform {

class LocalizedText : public Component {
public:
    // The translation name, e.g. "Use" or "CodeNames/FirstBlood".
    std::string term;

    void Fields(FieldVisitor& v) override;

    void SetTerm(std::string name);
    // Writes the current translation into the label now.
    void Apply();

protected:
    void OnEnable() override { Apply(); }
};

}  // namespace platform
