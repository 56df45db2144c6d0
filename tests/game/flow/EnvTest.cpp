// Environments on the level's environment key: the matching ones stay on and set the sky, the
// others switch themselves off inside the same dispatch without stopping the rest from hearing it.
#include <gtest/gtest.h>

#include "game/data/UserDataManager.hpp"
#include "game/flow/Env.hpp"
#include "game/flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/SkyMaterial.hpp"
#include "tests/support/TempDir.hpp"

using game::EnvironmentKey;

namespace {

struct Envs : ::testing::Test {
    testing_support::TempDir dir;
    platform::Engine engine{platform::EngineConfig{.headless = true, .dataDir = dir.str()}};
    game::GameManager* hub = nullptr;
    std::vector<platform::GameObject*> envs;
    std::vector<platform::SkyMaterial*> skies;

    // One environment per key in `keys`, each with its own sky; a separate sky starts out current.
    void Build(std::vector<EnvironmentKey> keys) {
        auto* managers = engine.world().CreateScene("Start")->CreateRoot("Managers");
        hub = managers->AddComponent<game::GameManager>();
        managers->AddComponent<game::UserDataManager>();
        platform::Scene* level = engine.world().CreateScene("Level");
        skies.push_back(level->CreateRoot("Before")->AddComponent<platform::SkyMaterial>());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            auto* sky = level->CreateRoot("Sky" + std::to_string(i))->AddComponent<platform::SkyMaterial>();
            skies.push_back(sky);
            auto* o = level->CreateRoot("Env" + std::to_string(i));
            auto* env = o->AddComponent<game::Env>();
            env->setAs = keys[i];
            env->skyboxMat = sky;
            envs.push_back(o);
        }
        skies.front()->MakeCurrent();
    }
    std::vector<bool> Active() const {
        std::vector<bool> on;
        for (auto* e : envs) on.push_back(e->activeSelf());
        return on;
    }
};

TEST_F(Envs, OnlyTheMatchingEnvironmentStaysAndItsSkyWins) {
    Build({EnvironmentKey::Env_0, EnvironmentKey::Env_1, EnvironmentKey::Env_2});
    hub->LoadEnv(EnvironmentKey::Env_1);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(platform::SkyMaterial::Current(engine.world()), skies[2]);
    // Switched off, they no longer hear the event.
    hub->LoadEnv(EnvironmentKey::Env_0);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
}

TEST_F(Envs, NoMatchLeavesTheSkyAndTwoMatchesTakeTheLastOnesSky) {
    Build({EnvironmentKey::Env_0, EnvironmentKey::Env_2, EnvironmentKey::Env_2});
    hub->LoadEnv(EnvironmentKey::Env_1);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(platform::SkyMaterial::Current(engine.world()), skies[0]);
}

TEST_F(Envs, TwoMatchingEnvironmentsBothStay) {
    Build({EnvironmentKey::Env_2, EnvironmentKey::Env_0, EnvironmentKey::Env_2});
    hub->LoadEnv(EnvironmentKey::Env_2);
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(platform::SkyMaterial::Current(engine.world()), skies[3]);  // the one whose handler ran last
}

}  // namespace
