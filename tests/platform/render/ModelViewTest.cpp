// Models shown in a UI rectangle: the world pass leaves them out, the UI hands them to the painter at
// their place in its drawing order (over the panel behind, under the label after), and the view's own
// camera frames the sphere it is given for any shape of rectangle.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ModelView.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

namespace {

using platform::GameObject;

struct ModelViewTest : ::testing::Test {
    std::unique_ptr<platform::Engine> engine = ui_test::HeadlessEngine({540, 960});
    platform::World& w = engine->world();
    ui_test::RecordingPainter painter;
    GameObject* canvas = nullptr;
    GameObject* view = nullptr;
    platform::MeshRenderer* shown = nullptr;

    void SetUp() override {
        w.CreateScene("T");
        w.CreateObject("Camera")->AddComponent<platform::Camera>();
        w.CreateObject("InTheWorld")
            ->AddComponent<platform::MeshRenderer>()
            ->transform()
            .SetLocalPosition({0, 0, 5});
        canvas = w.CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        Box(canvas, "Panel", {0.5f, 0.5f}, {400, 400}, {0, 0});
        view = ui_test::AddRect(w, canvas, "View",
                                ui_test::Fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {150, 100}, {100, 50}));
        view->AddComponent<platform::ModelView>()->radius = 2.0f;
        view->transform().SetLocalPosition({30, -20, 0});  // a slide tween's offset, as on a menu
        // A turn and a lift under the view, as a turning shop model has.
        GameObject* turn = w.CreateObject("Turn", view);
        turn->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        GameObject* model = w.CreateObject("Model", turn);
        model->transform().SetLocalPosition({0, 0.5f, 0});
        shown = model->AddComponent<platform::MeshRenderer>();
        Box(canvas, "Label", {0.5f, 0.5f}, {150, 30}, {100, 0});
    }
    void Box(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
        ui_test::AddRect(w, parent, name, ui_test::Fixed(anchor, {0.5f, 0.5f}, size, pos))
            ->AddComponent<platform::BoxShape>();
    }
    std::vector<std::string> Painted() {
        painter.calls.clear();
        painter.models.clear();
        engine->ui().Paint(painter);
        std::vector<std::string> what;
        for (const auto& c : painter.calls) what.push_back(c.what);
        return what;
    }
};

TEST_F(ModelViewTest, TheWorldPassLeavesItsModelsToTheUi) {
    const platform::RenderList list = platform::CollectRenderList(w, 0.5625f);
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].renderer->gameObject().name(), "InTheWorld");
}

TEST_F(ModelViewTest, ModelsArePaintedBetweenThePanelBehindAndTheLabelAfter) {
    EXPECT_EQ(Painted(), (std::vector<std::string>{"rect", "models", "rect"}));
    ui_test::ExpectRect(painter.calls[1].rect, {325, 460}, {475, 560}, "the view's rectangle");
    ASSERT_EQ(painter.models.size(), 1u);
    ASSERT_EQ(painter.models[0].opaque.size(), 1u);
    EXPECT_EQ(painter.models[0].opaque[0].renderer, shown);

    shown->gameObject().SetActive(false);
    EXPECT_EQ(Painted(), (std::vector<std::string>{"rect", "rect"})) << "nothing to show, no draw";
    shown->gameObject().SetActive(true);
    view->SetActive(false);
    EXPECT_EQ(Painted(), (std::vector<std::string>{"rect", "rect"}));
}

// The model's place is taken relative to the view (its canvas position and turn, not its world
// position), and the sphere of `radius` about the view's origin just fits the shorter side.
class Framing : public ModelViewTest, public ::testing::WithParamInterface<float> {};

TEST_P(Framing, TheSphereFitsTheShorterSide) {
    const float aspect = GetParam();
    const platform::RenderList list = view->GetComponent<platform::ModelView>()->CollectModels(aspect);
    ASSERT_EQ(list.opaque.size(), 1u);
    const glm::vec3 at(list.opaque[0].model[3]);
    EXPECT_NEAR(glm::length(at - glm::vec3(0, 0.5f, 0)), 0.0f, 1e-4f) << "placed relative to the view";
    const glm::mat4 toClip = list.projection * list.view;
    float widest = 0.0f;
    for (const glm::vec3 edge :
         {glm::vec3(2, 0, 0), glm::vec3(-2, 0, 0), glm::vec3(0, 2, 0), glm::vec3(0, -2, 0)}) {
        // The sphere's outline seen from the camera: a point on it, off the axis toward the edge.
        const glm::vec3 eye = list.cameraPosition;
        const float d = glm::length(eye);
        const glm::vec3 dir = glm::normalize(edge);
        const float r = 2.0f;
        const glm::vec3 tangent = dir * (r * std::sqrt(d * d - r * r) / d) + glm::vec3(0, 0, -r * r / d);
        const glm::vec4 clip = toClip * glm::vec4(tangent, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        EXPECT_LE(std::abs(ndc.x), 1.0f + 1e-3f);
        EXPECT_LE(std::abs(ndc.y), 1.0f + 1e-3f);
        widest = std::max({widest, std::abs(ndc.x), std::abs(ndc.y)});
        EXPECT_GT(clip.w, 0.0f) << "in front of the camera";
    }
    EXPECT_NEAR(widest, 1.0f, 1e-3f) << "it fills the shorter side";
}

INSTANTIATE_TEST_SUITE_P(Aspects, Framing, ::testing::Values(0.5f, 1.0f, 1.5f, 3.0f));

}  // namespace
