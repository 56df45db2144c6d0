// A headless engine with a "Start" scene holding what every menu fixture stands on: the hub and the
// progress store on one "GameManager" object, the analytics manager, and a HubLog writing the hub's
// events into `log`. Shop and list fixtures build their own panels on top of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "tests/support/HubLog.hpp"
#include "tests/support/TempDir.hpp"

namespace testing_support {

struct HubWorld {
    TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::Scene* scene = nullptr;
    game::GameManager* hub = nullptr;
    game::UserDataManager* store = nullptr;
    game::AnalyticsManager* analytics = nullptr;
    std::vector<std::string> log;

    HubWorld() {
        engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{.headless = true, .dataDir = dir.str()});
        platform::World& w = engine->world();
        scene = w.CreateScene("Start");
        platform::GameObject* managers = w.CreateObject("GameManager", nullptr, scene);
        hub = managers->AddComponent<game::GameManager>();
        store = managers->AddComponent<game::UserDataManager>();
        analytics =
            w.CreateObject("AnalyticsManager", nullptr, scene)->AddComponent<game::AnalyticsManager>();
        w.CreateObject("Log", nullptr, scene)->AddComponent<HubLog>()->log = &log;
    }

    platform::World& world() { return engine->world(); }
};

}  // namespace testing_support
