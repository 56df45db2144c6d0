/*
 * Puts the UI component types into the component registry at global scope, with one RL_COMPONENT
 * line each and using-declarations that let each line carry the bare type name. The empty link
 * function is the symbol UiSystem's constructor refers to. A new UI type needs its include, its
 * using-declaration and its RL_COMPONENT line here.
 */
#include "platform/ui/UiComponents.hpp"

#include "platform/content/ComponentRegistry.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CircleFill.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollList.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/Toggle.hpp"

namespace platform {

void LinkUiComponentTypes() {}

}  // namespace platform

using platform::BoxShape;
using platform::Button;
using platform::Canvas;
using platform::CircleFill;
using platform::Image;
using platform::LocalizedText;
using platform::RectTransform;
using platform::ScrollList;
using platform::TextLabel;
using platform::Toggle;
RL_COMPONENT(Canvas);
RL_COMPONENT(RectTransform);
RL_COMPONENT(BoxShape);
RL_COMPONENT(Image);
RL_COMPONENT(CircleFill);
RL_COMPONENT(TextLabel);
RL_COMPONENT(LocalizedText);
RL_COMPONENT(Button);
RL_COMPONENT(ScrollList);
RL_COMPONENT(Toggle);
