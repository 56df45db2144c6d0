// Copies of shipped content hold what the content says. Copies of the level scene's objects hold the same
// designer values as their originals: every component of every kind the level uses, with its lists,
// records, enums, texts and references. And every shipped scene built from template prototypes equals
// the same scene built by reading each placed template from its JSON, while the prototypes are being
// made and once they all are.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/Instantiate.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "tests/support/SameTree.hpp"

namespace {

using platform::TemplateBuild;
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

std::vector<std::string> ShippedScenes() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kContent))
        if (e.path().string().ends_with(".scene.json")) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(LevelCopy, ScenesBuiltFromPrototypesEqualScenesReadFromJson) {
    const std::vector<std::string> files = ShippedScenes();
    ASSERT_GE(files.size(), 3u);
    int levels = 0;
    for (const std::string& file : files) {
        platform::World world;
        auto fromJson = platform::Scene::MakeStaging(world);
        ASSERT_TRUE(platform::BuildSceneFile(*fromJson, file, kContent, TemplateBuild::FromJson).empty())
            << file;
        // A world reads a template placed once from JSON and makes a prototype at the second placement:
        // the first build mixes both, the second makes prototypes of the levels, the third copies all.
        for (const char* round : {"first build", "second build", "third build"}) {
            SCOPED_TRACE(file + ", " + round);
            auto fromPrototypes = platform::Scene::MakeStaging(world);
            ASSERT_TRUE(platform::BuildSceneFile(*fromPrototypes, file, kContent).empty());
            ASSERT_EQ(fromJson->rootCount(), fromPrototypes->rootCount());
            int compared = 0;
            for (std::size_t i = 0; i < fromJson->rootCount(); ++i) {
                ExpectSameTree(*fromJson->GetRoot(i), *fromPrototypes->GetRoot(i), compared);
                if (::testing::Test::HasFatalFailure()) return;
            }
            EXPECT_GT(compared, 0);
            if (const platform::GameObject* list = fromPrototypes->Find("LevelManager/Levels"))
                levels = static_cast<int>(list->childCount());
        }
    }
    EXPECT_EQ(levels, 101) << "every shipped level, Level00 to Level100, was compared";
}

}  // namespace
