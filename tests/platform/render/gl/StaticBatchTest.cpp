// The static batch merges static models by material in world space with their colours, nearest the
// track's start first, builds again only when a member changes, moves, recolours, comes or goes, and
// draws the members at one detail as few ranges as the hidden ones between them allow.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "platform/render/MeshRenderer.hpp"
#include "platform/render/gl/StaticBatch.hpp"
#include "tests/platform/render/RenderScene.hpp"

namespace {

using platform::DrawItem;
using platform::GpuMesh;
using platform::MeshData;
using platform::MeshRenderer;
using platform::StaticBatch;

// Fixture that runs a real batch over fake upload and release callbacks, so the tests can read
// back the merged meshes and count what was given back. Prop places a static model, Update turns a
// list of renderers into draw items and hands them to the batch, and Uploaded finds a merged mesh
// from the latest build. The callbacks write to `uploaded` and `released` through `this`, so both
// are declared before `batch` and outlive it.
struct StaticBatchTest : tests::RenderScene {
    std::vector<MeshData> uploaded;
    int released = 0;
    StaticBatch batch{
        [this](const MeshData& d) {
            // The mesh is stored first, so the first handle is 1 and no two uploads share one.
            uploaded.push_back(d);
            return GpuMesh{static_cast<unsigned>(uploaded.size()), 0, 0, static_cast<int>(d.indices.size())};
        },
        [this](const GpuMesh&) { ++released; }};
    // Kept in the fixture, so the pointers given to the batch stay valid until the next Update
    // refills it.
    std::vector<DrawItem> items;

    MeshRenderer* Prop(const char* name, glm::vec3 at, glm::vec4 color = glm::vec4(1.0f)) {
        MeshRenderer* r = Model(name, 0.0f);
        r->gameObject().transform().SetLocalPosition(at);
        r->isStatic = true;
        // Without specular a prop lands in the matte group; a test opts into a highlight by
        // raising it.
        r->specular = 0.0f;
        r->color = color;
        return r;
    }
    // The frame's draws of `renderers`, as the render list hands them over.
    bool Update(const std::vector<MeshRenderer*>& renderers) {
        items.clear();
        for (MeshRenderer* r : renderers)
            items.push_back({r, r->transform().WorldMatrix(), r->DrawColor(), 0.0f});
        std::vector<const DrawItem*> pointers;
        // Pointers are taken only once `items` is full, as a push_back that reallocates would
        // leave earlier ones dangling.
        for (const DrawItem& i : items) pointers.push_back(&i);
        return batch.Update(pointers);
    }
    // The mesh the fake upload received for `group` at `detail`.
    const MeshData& Uploaded(std::size_t group, int detail) const {
        // Counts back from the end, since a build uploads its groups in order with their details
        // together. With 2 groups, 3 details and 6 uploads, group 1 at detail 2 is 6 - 6 + 3 + 2 =
        // 5. Needs a build to have happened, or the unsigned subtraction wraps.
        return uploaded[uploaded.size() - batch.groups().size() * StaticBatch::kDetails +
                        group * StaticBatch::kDetails + static_cast<std::size_t>(detail)];
    }
};

TEST_F(StaticBatchTest, MergesByMaterialInWorldSpaceNearestFirst) {
    MeshRenderer* far = Prop("Far", {2, 0, 20}, {1, 0, 0, 1});
    MeshRenderer* near = Prop("Near", {-2, 1, 5}, {0, 1, 0, 1});
    MeshRenderer* glow = Prop("Glow", {0, 0, 10});
    glow->specular = 0.5f;
    glow->emission = 0.5f;
    // The far prop is passed first, so the nearest-first order below can't come from the list.
    ASSERT_TRUE(Update({far, glow, near}));
    ASSERT_EQ(batch.groups().size(), 2u);
    // The order of the groups is left open: the matte one is looked up, and with exactly two
    // groups the other is 1 - matteAt.
    const std::size_t matteAt = batch.groups()[0].material.highlight ? 1 : 0;
    const StaticBatch::Group& matte = batch.groups()[matteAt];
    EXPECT_FALSE(matte.material.highlight);
    ASSERT_EQ(matte.members.size(), 2u);
    EXPECT_FLOAT_EQ(matte.members[0].center.z, 5.0f) << "nearest the start first";
    EXPECT_FLOAT_EQ(matte.members[1].center.z, 20.0f);
    // Half a side along each axis: sqrt(3 * 0.5 * 0.5) = sqrt(0.75), about 0.866.
    EXPECT_NEAR(matte.members[0].radius, std::sqrt(0.75f), 1e-5f) << "the unit box's corner";
    const StaticBatch::Group& shiny = batch.groups()[1 - matteAt];
    EXPECT_TRUE(shiny.material.highlight);
    EXPECT_EQ(shiny.material.emission, 0.5f);

    const MeshData full = near->BuildMesh();
    for (int d = 0; d < StaticBatch::kDetails; ++d) {
        const MeshData& merged = Uploaded(matteAt, d);
        ASSERT_EQ(merged.vertices.size(), 2 * full.vertices.size()) << "a box is a box at every detail";
        EXPECT_EQ(matte.members[1].first[d], matte.members[0].count[d]) << "members follow each other";
        EXPECT_EQ(matte.members[0].count[d] + matte.members[1].count[d], merged.indices.size());
    }
    const MeshData& merged = Uploaded(matteAt, 0);
    // The props are only moved, so local position plus offset is the world position. Near's
    // vertices fill the first half and Far's the second.
    for (std::size_t i = 0; i < full.vertices.size(); ++i) {
        EXPECT_EQ(merged.vertices[i].position, full.vertices[i].position + glm::vec3(-2, 1, 5));
        EXPECT_EQ(merged.vertices[i].color, glm::vec4(0, 1, 0, 1));
        const platform::MeshVertex& second = merged.vertices[full.vertices.size() + i];
        EXPECT_EQ(second.position, full.vertices[i].position + glm::vec3(2, 0, 20));
        EXPECT_EQ(second.color, glm::vec4(1, 0, 0, 1));
    }
}

TEST_F(StaticBatchTest, BuildsAgainOnlyWhenAMemberChanges) {
    MeshRenderer* a = Prop("A", {0, 0, 5});
    MeshRenderer* b = Prop("B", {0, 0, 9});
    ASSERT_TRUE(Update({a, b}));
    EXPECT_FALSE(Update({b, a})) << "the order the list comes in";
    EXPECT_EQ(released, 0);
    // The cases run in order on the same scene, each starting from what the last one left: "one
    // back" is a change only because "one gone" dropped b.
    const struct {
        const char* change;
        std::function<void()> apply;
        std::vector<MeshRenderer*> draws;
    } cases[] = {
        {"moved",
         [&] {
             a->transform().SetLocalPosition({0, 1, 5});
         },
         {a, b}},
        {"recoloured",
         [&] {
             a->color = {1, 0, 0, 1};
         },
         {a, b}},
        {"reshaped",
         [&] {
             b->mesh.size = {2, 1, 1};
         },
         {a, b}},
        {"given a highlight", [&] { b->specular = 0.7f; }, {a, b}},
        {"one gone", [] {}, {a}},
        {"one back", [] {}, {a, b}},
    };
    // Read after the first build; each case must then add exactly one, and the repeated Update
    // none.
    std::size_t builds = batch.buildCount();
    for (const auto& c : cases) {
        c.apply();
        EXPECT_TRUE(Update(c.draws)) << c.change;
        EXPECT_EQ(batch.buildCount(), ++builds) << c.change;
        EXPECT_FALSE(Update(c.draws)) << c.change << ", then still";
        // Uploads minus releases are the meshes still held. The expected number follows the group
        // count, because a highlight on b moves it out of a's group.
        EXPECT_EQ(uploaded.size() - static_cast<std::size_t>(released),
                  batch.groups().size() * StaticBatch::kDetails)
            << c.change << ": each build gives back the meshes of the last";
    }
    // An empty list is a change too: it reports true and gives back the last meshes.
    EXPECT_TRUE(Update({}));
    EXPECT_TRUE(batch.groups().empty());
    EXPECT_EQ(uploaded.size(), static_cast<std::size_t>(released));
}

TEST_F(StaticBatchTest, EmptyModelsAreLeftOutWithoutBuildingEveryFrame) {
    MeshRenderer* empty = Prop("Empty", {0, 0, 5});
    empty->mesh.shape = platform::ShapeKind::None;
    MeshRenderer* box = Prop("Box", {0, 0, 6});
    ASSERT_TRUE(Update({empty, box}));
    ASSERT_EQ(batch.groups().size(), 1u);
    EXPECT_EQ(batch.groups()[0].members.size(), 1u);
    // The list still holds a renderer that no group has as a member; that difference alone must
    // not count as a change.
    EXPECT_FALSE(Update({empty, box}));
}

// Six members of one index each at every detail, so a run's range reads as member numbers.
StaticBatch::Group SixMembers() {
    StaticBatch::Group g;
    for (std::uint32_t i = 0; i < 6; ++i) {
        StaticBatch::Member m;
        for (int d = 0; d < StaticBatch::kDetails; ++d) {
            // Member i owns just index i, so the run {1, 2, 3} means members 2 to 4 at detail 1.
            m.first[d] = i;
            m.count[d] = 1;
        }
        g.members.push_back(m);
    }
    return g;
}

TEST(StaticBatchRuns, ConsecutiveMembersAtOneDetailDrawAsOneRange) {
    using Run = StaticBatch::Run;
    const StaticBatch::Group g = SixMembers();
    const struct {
        const char* what;
        // One entry per member, with -1 for hidden. Up to two hidden members between neighbours of
        // equal detail are drawn over to save a range, so {0, -1, -1, 0, 0, 0} gives one run of 6;
        // three split it, and so does any change of detail.
        std::vector<int> detail;
        std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> runs;  // detail, first, count
    } cases[] = {
        {"all near", {0, 0, 0, 0, 0, 0}, {{0, 0, 6}}},
        {"all hidden", {-1, -1, -1, -1, -1, -1}, {}},
        {"hidden at both ends", {-1, -1, 1, 1, 1, -1}, {{1, 2, 3}}},
        {"near, then coarse, then far", {0, 0, 1, 1, 2, 2}, {{0, 0, 2}, {1, 2, 2}, {2, 4, 2}}},
        {"two hidden inside are drawn over", {0, -1, -1, 0, 0, 0}, {{0, 0, 6}}},
        {"three hidden inside split", {0, -1, -1, -1, 0, 0}, {{0, 0, 1}, {0, 4, 2}}},
        {"hidden between two details", {0, -1, 1, 1, 1, 1}, {{0, 0, 1}, {1, 2, 4}}},
        {"alternating",
         {0, 1, 0, 1, 0, 1},
         {{0, 0, 1}, {1, 1, 1}, {0, 2, 1}, {1, 3, 1}, {0, 4, 1}, {1, 5, 1}}},
    };
    for (const auto& c : cases) {
        std::vector<Run> runs;
        StaticBatch::Runs(g, c.detail, runs);
        std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> got;
        // Copied into tuples, which compare and print without Run needing operators of its own.
        for (const Run& r : runs) got.emplace_back(r.detail, r.first, r.count);
        EXPECT_EQ(got, c.runs) << c.what;
    }
}

}  // namespace
