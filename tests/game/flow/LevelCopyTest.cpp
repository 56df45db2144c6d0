// Copies of the level scene's objects hold the same designer values as their originals: every component
// of every kind the level uses, with its lists, records, enums, texts and references.
#include <gtest/gtest.h>

#include <string>

#include "platform/content/Instantiate.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "tests/support/SameTree.hpp"

namespace {

using testing_support::ExpectSameTree;

const std::string kContent = RL_CONTENT_DIR;

TEST(LevelCopy, EveryComponentOfTheLevelCopiesWithItsValues) {
    platform::World world;
    auto level = platform::Scene::MakeStaging(world);
    ASSERT_TRUE(
        platform::BuildSceneFile(*level, kContent + "/Scenes/LevelDesign_v2.scene.json", kContent).empty());
    auto copies = platform::Scene::MakeStaging(world);
    int compared = 0;
    for (std::size_t i = 0; i < level->rootCount(); ++i) {
        const platform::GameObject& root = *level->GetRoot(i);
        platform::GameObject* copy = platform::Instantiate(root, nullptr, copies.get());
        ASSERT_NE(copy, nullptr);
        ExpectSameTree(root, *copy, compared);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(compared, 1000) << "the level holds thousands of components";
}

}  // namespace
