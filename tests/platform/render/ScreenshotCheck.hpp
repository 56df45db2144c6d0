// A screenshot the real program wrote, beside a headless copy of the scene it shows, so a test can ask
// which colour the sky gives a pixel and where an object lands on screen.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SkyMaterial.hpp"
#include "tests/platform/render/PngFile.hpp"
#include "tests/support/TempDir.hpp"

namespace render_test {

struct ScreenshotCheck {
    Png png;
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::Camera* camera = nullptr;
    platform::SkyMaterial* sky = nullptr;

    // Empty when the picture and the scene are ready; otherwise what went wrong.
    std::string Open(const std::string& pngPath, const std::string& scene) {
        png = LoadPng(pngPath);
        if (png.width <= 0) return "cannot read " + pngPath;
        engine = std::make_unique<platform::Engine>(platform::EngineConfig{
            .headless = true, .dataDir = dir.str(), .width = png.width, .height = png.height});
        if (!engine->world().LoadSceneNow(scene)) return "cannot load " + scene;
        camera = platform::Camera::main(engine->world());
        sky = platform::SkyMaterial::Current(engine->world());
        if (!camera || !sky) return scene + " has no main camera or no sky";
        return {};
    }

    glm::vec2 size() const { return {static_cast<float>(png.width), static_cast<float>(png.height)}; }

    // The sky colour the gradient gives the ray through pixel (x, y), 0-255.
    glm::vec3 SkyAt(int x, int y) const {
        const glm::mat4 inv =
            glm::inverse(camera->ProjectionMatrix(size().x / size().y) * camera->ViewMatrix());
        const glm::vec2 ndc((x + 0.5f) / size().x * 2.0f - 1.0f, 1.0f - (y + 0.5f) / size().y * 2.0f);
        const glm::vec4 n = inv * glm::vec4(ndc, -1, 1), f = inv * glm::vec4(ndc, 1, 1);
        const glm::vec3 dir = glm::normalize(glm::vec3(f) / f.w - glm::vec3(n) / n.w);
        const float t = std::pow(std::abs(dir.y), sky->exponent);
        const glm::vec3 far = dir.y >= 0 ? glm::vec3(sky->topColor) : glm::vec3(sky->bottomColor);
        return glm::mix(glm::vec3(sky->horizonColor), far, t) * 255.0f;
    }

    // Pixel of an object's world position; (-1, -1) when no object has that path.
    glm::ivec2 PixelOf(const std::string& objectPath) const {
        platform::GameObject* o = engine->world().FindObject(objectPath);
        if (!o) return {-1, -1};
        const glm::vec3 p = camera->WorldToScreenPoint(o->transform().position(), size());
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
};

}  // namespace render_test
