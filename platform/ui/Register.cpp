/*
 * Enters the UI components in the registry under the names scene files use, then adds an
 * operation. The strings are lookup keys for scene data, so changing one means changing the scenes
 * that use it.
 */
#include "platform/ui/Register.hpp"

#include "platform/content/Registry.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CircleFill.hpp"
#include "platform/ui/EscapeMenu.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollList.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/Toggle.hpp"

namespace platform::ui {

void Register(Registry& r) {
    r.Component<Canvas>("Canvas");
    r.Component<RectTransform>("RectTransform");
    r.Component<BoxShape>("BoxShape");
    r.Component<Image>("Image");
    r.Component<CircleFill>("CircleFill");
    r.Component<TextLabel>("TextLabel");
    r.Component<LocalizedText>("LocalizedText");
    r.Component<Button>("Button");
    r.Component<ScrollList>("ScrollList");
    r.Component<Toggle>("Toggle");
    r.Component<EscapeMenu>("EscapeMenu");
    // Passed as a member pointer, so the name stands for the method and not for one particular
    // menu object.
    r.Operation("Resume", &EscapeMenu::Resume);
}

}  // namespace platform::ui
