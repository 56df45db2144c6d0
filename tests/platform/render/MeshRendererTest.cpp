// Mesh renderers read every field from scene files under the names designers write, copies carry the
// whole description (equal keys, one upload), any change of shape or part changes the key, fades and
// colour tweens meet in the drawn colour, and empty outlines are refused at load time.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Engine.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "tests/platform/render/mesh/MeshTestSupport.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using platform::MeshRenderer;
using platform::ShapeFacing;
using platform::ShapeKind;

// The main shape is red at half alpha, one part is green and the Lathe part has no colour, so the
// tests can tell from a vertex's colour where it came from.
const char* kScene = R"j({ "objects": [
  { "name": "Target", "components": [
      { "type": "MeshRenderer", "fields": {
          "shape": "Ring", "facing": "Front", "radius": 0.9, "innerRadius": 0.4, "thickness": 0.2, "segments": 40,
          "color": "#ff000080", "specular": 0.5, "emission": 0.25,
          "parts": [ { "shape": "Disc", "radius": 0.4, "position": [0, 0, -0.05], "color": "#00ff00" },
                     { "shape": "Lathe", "profile": [[0, 0], [0.2, 0.1], [0, 0.3]], "smooth": false,
                       "rotation": [0, 0, 90], "scale": [1, 2, 1] } ] } } ] } ] })j";

// The directory is declared before the engine, so the engine is destroyed first, while the
// directory holding its data and content still exists.
struct MeshRendererTest : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Writes the scene and an empty text table, then builds an engine on that directory and loads
    // the scene by its path without the ".scene.json" ending. Both files are written before the
    // engine starts. The scene belongs to that engine, so a second call in one test would leave
    // earlier pointers dangling.
    platform::Scene* Load(const char* text) {
        dir.Write("Scenes/M.scene.json", text);
        dir.Write("text/en.json", "{}");
        engine = std::make_unique<platform::Engine>(platform::EngineConfig{
            .headless = true, .dataDir = dir.str() + "/data", .contentDir = dir.str()});
        return engine->world().LoadSceneNow("Scenes/M");
    }
};

TEST_F(MeshRendererTest, SceneFieldsArriveUnderTheirNames) {
    platform::Scene* s = Load(kScene);
    ASSERT_NE(s, nullptr);
    auto* r = s->Find("Target")->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh.shape, ShapeKind::Ring);
    EXPECT_EQ(r->mesh.facing, ShapeFacing::Front);
    EXPECT_FLOAT_EQ(r->mesh.innerRadius, 0.4f);
    EXPECT_EQ(r->mesh.segments, 40);
    // The hex alpha 80 is 128 of 255, about 0.502 and not exactly one half.
    EXPECT_FLOAT_EQ(r->color.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(r->emission, 0.25f);
    // Stops the test here if a part is missing, because the lines below index into the list.
    ASSERT_EQ(r->parts.size(), 2u);
    EXPECT_EQ(r->parts[0].shape.shape, ShapeKind::Disc);
    EXPECT_EQ(r->parts[0].position, glm::vec3(0, 0, -0.05f));
    EXPECT_EQ(r->parts[1].shape.profile.size(), 3u);
    EXPECT_FALSE(r->parts[1].shape.smooth);
    EXPECT_EQ(r->parts[1].scale, glm::vec3(1, 2, 1));
    // The main shape comes out white (the renderer's colour tints it); parts carry their colours.
    const platform::MeshData mesh = r->BuildMesh();
    // The sign depends on the winding of the triangles, so faces turned inside out would make the
    // volume negative.
    EXPECT_GT(render_test::SignedVolume(mesh), 0.0);
    // The disc is built alone to learn how many vertices should be green, so the test holds no
    // count that depends on how discs are divided.
    const std::size_t discVertices = r->parts[0].shape.Build().vertices.size();
    std::size_t white = 0, green = 0;
    for (const auto& v : mesh.vertices) {
        white += v.color == glm::vec4(1.0f);
        green += v.color == glm::vec4(0, 1, 0, 1);
    }
    EXPECT_EQ(green, discVertices);
    // White and green together must account for the whole mesh. The Lathe part has no colour and
    // counts as white, and the renderer's red must not appear in the vertices.
    EXPECT_EQ(white + green, mesh.vertices.size());
}

TEST_F(MeshRendererTest, CopiesShareTheKeyAndEveryChangeMakesANewOne) {
    platform::Scene* s = Load(kScene);
    ASSERT_NE(s, nullptr);
    platform::GameObject* original = s->Find("Target");
    auto* r = original->GetComponent<MeshRenderer>();
    // Copied from the live object and not loaded again, so equal keys show that the copy carries
    // the mesh and its parts.
    auto* copy = platform::Instantiate(*original, nullptr)->GetComponent<MeshRenderer>();
    const std::string key = r->ModelKey();
    EXPECT_EQ(copy->ModelKey(), key);

    // Each row changes one value to something different from the scene, such as the radius from
    // 0.9 to 1.0, so a row that fails names a value the key leaves out.
    const struct {
        const char* what;
        std::function<void(MeshRenderer&)> change;
    } changes[] = {
        {"radius", [](MeshRenderer& m) { m.mesh.radius = 1.0f; }},
        {"facing", [](MeshRenderer& m) { m.mesh.facing = ShapeFacing::Up; }},
        {"profile point", [](MeshRenderer& m) { m.parts[1].shape.profile[1].x = 0.25f; }},
        {"part colour", [](MeshRenderer& m) { m.parts[0].color.g = 0.5f; }},
        {"part place", [](MeshRenderer& m) { m.parts[0].position.z = 0.0f; }},
        {"another part", [](MeshRenderer& m) { m.parts.push_back({}); }},
    };
    for (const auto& c : changes) {
        c.change(*copy);
        EXPECT_NE(copy->ModelKey(), key) << c.what;
        // The changes touch either the main shape or the parts, so both are restored. The next row
        // then starts from the original, and the key's return shows that it follows the current
        // values and not the history of changes.
        copy->mesh = r->mesh;
        copy->parts = r->parts;
        EXPECT_EQ(copy->ModelKey(), key) << c.what;
    }
    // The renderer's own colour is not part of the mesh.
    copy->color = {0, 1, 0, 1};
    // Renderers that differ only in tint can therefore share one model.
    EXPECT_EQ(copy->ModelKey(), key);
}

TEST_F(MeshRendererTest, FadeAndTintMeetInTheDrawnColour) {
    platform::Scene* s = Load(kScene);
    ASSERT_NE(s, nullptr);
    auto* r = s->Find("Target")->GetComponent<MeshRenderer>();
    r->SetTweenColor({0.2f, 0.4f, 0.6f, 0.8f});
    r->SetAlpha(0.5f);
    // The tween's alpha and the fade multiply: 0.8 x 0.5 = 0.4, while red, green and blue pass
    // unchanged. Halving a float is exact, so plain equality works.
    EXPECT_EQ(r->DrawColor(), glm::vec4(0.2f, 0.4f, 0.6f, 0.4f));
    EXPECT_EQ(r->TweenColor().a, 0.8f) << "a fade leaves the authored colour alone";
    // Values outside 0 to 1 are clamped: -3 becomes 0 and 7 becomes 1.
    r->SetAlpha(-3.0f);
    EXPECT_EQ(r->alpha(), 0.0f);
    r->SetAlpha(7.0f);
    EXPECT_EQ(r->alpha(), 1.0f);
}

TEST_F(MeshRendererTest, OutlinesThatMakeNothingAreRefusedWithTheirField) {
    // Two points enclose no area to extrude, and a single point has no line to turn into a
    // surface. One fault is in the main shape and one in a part, so both places are checked.
    dir.Write("Scenes/Bad.scene.json", R"j({ "objects": [ { "name": "Bad", "components": [
        { "type": "MeshRenderer", "fields": { "shape": "Extrusion", "profile": [[0, 0], [1, 0]],
          "parts": [ { "shape": "Lathe", "profile": [[0, 1]] } ] } } ] } ] })j");
    dir.Write("text/en.json", "{}");
    // Validation reads the file without an engine and returns its findings as a list.
    const platform::ContentErrors errors =
        platform::ValidateSceneFile(dir.str() + "/Scenes/Bad.scene.json", dir.str());
    // Two errors from one file show that checking goes on after the first. The size is asserted
    // because the lines below index into the list.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].field, "profile");
    EXPECT_EQ(errors[0].component, "MeshRenderer");
    // The field of a part carries its index, so a designer can find the faulty entry; the main
    // shape's error comes first.
    EXPECT_EQ(errors[1].field, "parts[0].profile");
}

}  // namespace
