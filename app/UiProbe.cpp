#include "app/UiProbe.hpp"

#include <nlohmann/json.hpp>

#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiSystem.hpp"

namespace app {

namespace {

nlohmann::json WindowRect(platform::Engine& engine, const platform::GameObject& object) {
    const auto* rect = object.GetComponent<platform::RectTransform>();
    if (!rect) return {0, 0, 0, 0};
    const platform::UiRect r = rect->ScreenRect();
    // Canvas space has y up from the play area's bottom edge; the page counts from the window's top.
    const glm::vec2 topLeft = engine.ui().ToWindow({r.min.x, r.max.y});
    return {topLeft.x, topLeft.y, r.size().x, r.size().y};
}

}  // namespace

std::string UiProbe(platform::Engine& engine, std::string_view path) {
    const platform::PlayArea area = engine.playArea();
    nlohmann::json out{{"window", {engine.screenWidth(), engine.screenHeight()}},
                       {"playArea", {area.origin.x, area.origin.y, area.size.x, area.size.y}}};
    const platform::GameObject* object = engine.world().FindObject(path);
    out["found"] = object != nullptr;
    if (!object) return out.dump();
    const auto* label = object->GetComponent<platform::TextLabel>();
    out["active"] = object->activeInHierarchy();
    out["text"] = label ? label->text : "";
    out["rect"] = WindowRect(engine, *object);
    if (const auto* toggle = object->GetComponent<platform::Toggle>()) out["on"] = toggle->isOn;
    // A label's text may hold any byte a designer typed; replace rather than throw on bad UTF-8.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app
