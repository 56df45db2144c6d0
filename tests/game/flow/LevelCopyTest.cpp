// Copies of the shipped level scene's objects hold the same designer values as their originals: every
// component of every kind the level uses, with its lists, records, enums and texts, read back through
// the file writer and compared. (References are checked where they point in the content tests.)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/ComponentRegistry.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/JsonFieldWriter.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace {

// The designer fields of a component as the file writer puts them down.
nlohmann::json FieldsOf(platform::Component& c) {
    nlohmann::json out = nlohmann::json::object();
    std::vector<platform::Object*> refs;
    platform::JsonFieldWriter writer(out, refs);
    c.Fields(writer);
    return out;
}

// Walks an original and its copy side by side; the copy must have the same shape and values.
void ExpectSameValues(const platform::GameObject& a, const platform::GameObject& b, int& compared) {
    ASSERT_EQ(a.componentCount(), b.componentCount()) << a.Path();
    ASSERT_EQ(a.childCount(), b.childCount()) << a.Path();
    EXPECT_EQ(a.activeSelf(), b.activeSelf()) << a.Path();
    for (std::size_t i = 0; i < a.componentCount(); ++i) {
        platform::Component* from = a.GetComponentAt(i);
        platform::Component* to = b.GetComponentAt(i);
        EXPECT_EQ(platform::TypeNameOf(*from), platform::TypeNameOf(*to)) << a.Path();
        EXPECT_EQ(FieldsOf(*from), FieldsOf(*to)) << a.Path() << " " << platform::TypeNameOf(*from);
        EXPECT_EQ(from->enabled(), to->enabled()) << a.Path();
        ++compared;
    }
    for (std::size_t i = 0; i < a.childCount(); ++i)
        ExpectSameValues(*a.GetChild(i), *b.GetChild(i), compared);
}

TEST(LevelCopy, EveryComponentOfTheLevelCopiesWithItsValues) {
    platform::World world;
    const std::string content = RL_CONTENT_DIR;
    auto level = platform::Scene::MakeStaging(world);
    ASSERT_TRUE(
        platform::BuildSceneFile(*level, content + "/Scenes/LevelDesign_v2.scene.json", content).empty());
    auto copies = platform::Scene::MakeStaging(world);
    int compared = 0;
    for (std::size_t i = 0; i < level->rootCount(); ++i) {
        const platform::GameObject& root = *level->GetRoot(i);
        platform::GameObject* copy = platform::Instantiate(root, nullptr, copies.get());
        ASSERT_NE(copy, nullptr);
        ExpectSameValues(root, *copy, compared);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(compared, 1000) << "the level holds thousands of components";
}

}  // namespace
