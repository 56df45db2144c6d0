// The mesh cache uploads a description once however often it is drawn, keeps the built mesh beside it,
// releases what went unused, and never uploads or releases empty meshes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/gl/MeshCache.hpp"
#include "platform/render/mesh/MeshBuilders.hpp"

namespace {

using platform::GpuMesh;
using platform::MeshCache;
using platform::MeshData;

// Runs the cache on fake callbacks instead of a GL context. Upload counts its calls and hands out
// the running count as the vao, so each upload gets its own nonzero id, and release records the
// vao it receives. The box builder counts its runs as well. Tests draw through Get, close frames
// with EndFrame and read the counters afterwards.
struct MeshCacheTest : ::testing::Test {
    int uploads = 0;
    std::vector<unsigned> released;
    int builds = 0;
    // Declared after the counters its callbacks write to, so those exist before the cache and
    // outlive it.
    MeshCache cache{
        [this](const MeshData& d) {
            ++uploads;
            return GpuMesh{static_cast<unsigned>(uploads), 0, 0, static_cast<int>(d.indices.size())};
        },
        [this](const GpuMesh& m) { released.push_back(m.vao); }};
    MeshCache::Build box = [this] {
        ++builds;
        return platform::MakeBox({1, 1, 1});
    };
};

TEST_F(MeshCacheTest, SameKeyIsBuiltAndUploadedOnce) {
    const unsigned first = cache.Get("box", box).vao;
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(cache.Get("box", box).vao, first);
        cache.EndFrame();
    }
    // The same builder under a new key is built again: the key alone tells entries apart.
    cache.Get("other", box);
    EXPECT_EQ(uploads, 2);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(MeshCacheTest, UnusedMeshesAreReleasedOnceAndUsedOnesStay) {
    const unsigned stale = cache.Get("stale", box).vao;
    const unsigned kept = cache.Get("kept", box).vao;
    // Runs kKeepFrames + 2 frames; only "kept" is asked for in each.
    for (std::int64_t f = 0; f <= MeshCache::kKeepFrames + 1; ++f) {
        cache.Get("kept", box);
        cache.EndFrame();
    }
    EXPECT_EQ(released, std::vector<unsigned>{stale});
    EXPECT_EQ(cache.size(), 1u);
    // Coming back after release means a fresh upload.
    EXPECT_NE(cache.Get("stale", box).vao, stale);
    cache.Clear();
    // Ids 1 (stale), 2 (kept) and 3 (stale uploaded again).
    EXPECT_EQ(released.size(), 3u);
    EXPECT_NE(std::find(released.begin(), released.end(), kept), released.end());
}

// Draws merged on the CPU read the built mesh from the cache instead of building it again.
TEST_F(MeshCacheTest, KeepsTheBuiltMeshBesideTheUpload) {
    EXPECT_TRUE(cache.Data("box").vertices.empty()) << "nothing before Get";
    cache.Get("box", box);
    EXPECT_EQ(cache.Data("box").indices, platform::MakeBox({1, 1, 1}).indices);
    EXPECT_EQ(cache.Data("box").vertices.size(), platform::MakeBox({1, 1, 1}).vertices.size());
    EXPECT_EQ(builds, 1);
    for (std::int64_t f = 0; f <= MeshCache::kKeepFrames + 1; ++f) cache.EndFrame();
    EXPECT_TRUE(cache.Data("box").vertices.empty()) << "gone with the upload";
}

TEST_F(MeshCacheTest, EmptyMeshesAreRememberedButNeverUploaded) {
    MeshCache::Build nothing = [this] {
        ++builds;
        return MeshData{};
    };
    EXPECT_EQ(cache.Get("none", nothing).indexCount, 0);
    EXPECT_EQ(cache.Get("none", nothing).indexCount, 0);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(uploads, 0);
    cache.Clear();
    EXPECT_TRUE(released.empty());
}

}  // namespace
