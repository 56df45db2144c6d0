// A headless engine with one scene and a camera, for tests of what a frame draws: models placed along
// the view axis, skies by priority, and the names of drawn items in order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/render/SkyMaterial.hpp"

namespace tests {

struct RenderScene : ::testing::Test {
    platform::Engine engine{
        platform::EngineConfig{.headless = true, .dataDir = ::testing::TempDir() + "/render"}};
    platform::World& world = engine.world();
    platform::Camera* camera = nullptr;

    void SetUp() override {
        world.CreateScene("T");
        camera = world.CreateObject("Camera")->AddComponent<platform::Camera>();
    }
    platform::MeshRenderer* Model(const std::string& name, float z, float alpha = 1.0f) {
        auto* o = world.CreateObject(name);
        o->transform().SetLocalPosition({0, 0, z});
        auto* r = o->AddComponent<platform::MeshRenderer>();
        r->color.a = alpha;
        return r;
    }
    platform::SkyMaterial* Sky(const std::string& name, int priority) {
        auto* s = world.CreateObject(name)->AddComponent<platform::SkyMaterial>();
        s->priority = priority;
        return s;
    }
    static std::vector<std::string> Names(const std::vector<platform::DrawItem>& items) {
        std::vector<std::string> out;
        for (const platform::DrawItem& i : items) out.push_back(i.renderer->gameObject().name());
        return out;
    }
};

}  // namespace tests
