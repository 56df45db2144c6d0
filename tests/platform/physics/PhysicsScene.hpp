// A headless engine with one scene, stepped at a fixed 60 Hz, and helpers that place colliders and bodies.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.hpp"
#include "platform/core/Fadeable.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/physics/TriggerListener.hpp"
#include "tests/support/TempDir.hpp"

namespace physics_test {

constexpr float kDt = 1.0f / 60.0f;

// Base for physics tests: the helpers put objects into `scene`, and Steps moves the simulation on
// by whole frames.
class PhysicsScene {
public:
    // Declared before `engine`, which takes its data directory from it, and so destroyed after it.
    // `scene` comes last because it needs the engine's world.
    testing_support::TempDir dir;
    platform::Engine engine{platform::EngineConfig{.headless = true, .dataDir = dir.str()}};
    platform::Scene* scene = engine.world().CreateScene("Physics");

    platform::PhysicsWorld& physics() { return engine.physics(); }

    platform::GameObject* Object(const std::string& name, const glm::vec3& position,
                                 platform::GameObject* parent = nullptr) {
        platform::GameObject* go = engine.world().CreateObject(name, parent, scene);
        go->transform().SetPosition(position);
        return go;
    }
    platform::BoxCollider* Box(const std::string& name, const glm::vec3& position,
                               const glm::vec3& size = glm::vec3(1.0f), bool trigger = false) {
        auto* box = Object(name, position)->AddComponent<platform::BoxCollider>(size);
        box->isTrigger = trigger;
        // The trigger flag is written after AddComponent has returned, so the refresh has to
        // follow it.
        box->RefreshShape();
        return box;
    }
    platform::RigidBody* Ball(const std::string& name, const glm::vec3& position, float radius = 0.25f) {
        platform::GameObject* go = Object(name, position);
        go->AddComponent<platform::SphereCollider>(radius);
        return go->AddComponent<platform::RigidBody>();
    }
    // Sixty steps make one second of game time; Steps(24) is 0.4 s.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // Names of the objects a ray down +z from `origin` meets within `length`.
    std::multiset<std::string> HitNames(const glm::vec3& origin, float length = 11.25f) {
        // A multiset ignores the order of the hits but keeps repeats, so an object reported twice
        // fails a comparison.
        std::multiset<std::string> names;
        for (const auto& hit : physics().RaycastAll(origin, glm::vec3(0, 0, 1), length))
            names.insert(hit.gameObject->name());
        return names;
    }
};

// Writes "self>enter>other" / "self>exit>other" for every trigger call it gets.
class TriggerLog : public platform::Component, public platform::TriggerListener {
public:
    // Not owned, and calls are dropped while it is null. Several logs may share one vector, which
    // then keeps their calls in the order they came.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(platform::Collider& other) override { Write("enter", other); }
    void OnTriggerExit(platform::Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, platform::Collider& other) {
        // The owner's name comes first: a log on "Gate" touched by "Ball" writes
        // "Gate>enter>Ball".
        if (log) log->push_back(gameObject().name() + ">" + what + ">" + other.gameObject().name());
    }
};

// Stands in for a mesh renderer: keeps every alpha it is given.
class AlphaProbe : public platform::Component, public platform::Fadeable {
public:
    // In order of arrival, so back() is the current alpha; empty until the first SetAlpha.
    std::vector<float> alphas;
    void SetAlpha(float alpha) override { alphas.push_back(alpha); }
};

}  // namespace physics_test
