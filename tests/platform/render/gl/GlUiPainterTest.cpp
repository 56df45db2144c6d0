// The OpenGL painter draws what the UI lays out: boxes, a quarter circle fill from 12 o'clock clockwise,
// text, content clipped to a scroll list's viewport (also inside a letterboxed viewport), a model view's
// model between the UI drawn before and after it, and text as sharp on a high-DPI framebuffer as drawn
// at its size there, read back from an offscreen framebuffer. Each runs on a desktop GL 3.3 core context
// and on an OpenGL ES 3.0 one (what a browser's WebGL2 is), whose shader dialect is stricter. Needs a
// display and RL_GL_TESTS=1 (scripts/test-steps/ui-gl runs it so under Xvfb); skipped otherwise.
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include "platform/render/gl/GlApi.hpp"

#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ModelView.hpp"
#include "platform/render/gl/GlBackend.hpp"
#include "platform/render/gl/GlUiPainter.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/CircleFill.hpp"
#include "platform/ui/ScrollList.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/window/WindowHost.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

namespace {

constexpr int kSize = 128;

using platform::GlContextKind;

class GlUiPainterTest : public ::testing::TestWithParam<GlContextKind> {
protected:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint fbo = 0, color = 0;

    void SetUp() override {
        // Opt-in: GL drivers keep allocations to process exit, which leak checks of the whole suite flag.
        if (!std::getenv("RL_GL_TESTS")) GTEST_SKIP() << "set RL_GL_TESTS=1 with a display to run";
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
        const bool es = GetParam() == GlContextKind::Es30;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("ui", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        ASSERT_EQ(version.rfind("OpenGL ES", 0) == 0, es) << version;
        // An offscreen target: a hidden window's own framebuffer need not keep its pixels.
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteRenderbuffers(1, &color);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (window || context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // RGBA at (x, y) with a bottom-left origin, the canvas's convention.
    glm::ivec4 Pixel(int x, int y) {
        unsigned char p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_P(GlUiPainterTest, BoxesSectorsAndTextLandOnTheirPixels) {
    auto engine = ui_test::HeadlessEngine({kSize, kSize});
    auto& w = engine->world();
    w.CreateScene("UI");
    auto* root = w.CreateObject("Canvas");
    root->AddComponent<platform::Canvas>();
    // Left half red; a green circle in the top-right quarter, filled a quarter turn from 12 o'clock;
    // white text along the bottom right.
    ui_test::AddRect(w, root, "Left", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
        ->AddComponent<platform::BoxShape>()
        ->color = {1, 0, 0, 1};
    auto* circle = ui_test::AddRect(w, root, "Circle", ui_test::Fixed({1, 1}, {1, 1}, {64, 64}, {0, 0}))
                       ->AddComponent<platform::CircleFill>();
    circle->color = {0, 1, 0, 1};
    circle->fillAmount = 0.25f;
    auto* label = ui_test::AddRect(w, root, "Text", ui_test::Fixed({1, 0}, {1, 0}, {64, 40}, {0, 0}))
                      ->AddComponent<platform::TextLabel>();
    label->text = "W";
    label->fontSize = 36;

    platform::GlUiPainter painter;
    engine->ui().Paint(painter);
    glFinish();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_EQ(Pixel(10, 10), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(60, 120), glm::ivec4(255, 0, 0, 255));
    // The circle's centre is (96, 96): the quarter from 12 to 3 o'clock is up and to the right of it.
    EXPECT_EQ(Pixel(106, 106), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(Pixel(86, 106).g, 0) << "up-left of the centre is past the fill";
    EXPECT_EQ(Pixel(106, 86).g, 0) << "down-right of the centre is past the fill";
    EXPECT_EQ(Pixel(126, 126).g, 0) << "the rectangle's corner is outside the circle";
    int lit = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 64; x < kSize; ++x) lit += Pixel(x, y).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 40) << "the glyph's ink";
    EXPECT_EQ(Pixel(66, 2).r, 0) << "outside the glyph";
}

// A row taller than its list's viewport shows only inside it; with the UI drawn into the right half of
// the framebuffer (a letterbox), the clip moves and shrinks with it.
TEST_P(GlUiPainterTest, ScrollListContentShowsOnlyInsideItsViewport) {
    auto engine = ui_test::HeadlessEngine({kSize, kSize});
    auto& w = engine->world();
    w.CreateScene("UI");
    auto* root = w.CreateObject("Canvas");
    root->AddComponent<platform::Canvas>();
    // The viewport: 64 x 32 in the middle (canvas x 32..96, y 48..80); the row covers the whole screen.
    auto* view =
        ui_test::AddRect(w, root, "View", ui_test::Fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {64, 32}, {0, 0}));
    view->AddComponent<platform::ScrollList>();
    ui_test::AddRect(w, view, "Row", ui_test::Fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {kSize, kSize}, {0, 0}))
        ->AddComponent<platform::BoxShape>()
        ->color = {0, 0, 1, 1};

    platform::GlUiPainter painter;
    engine->ui().Paint(painter);
    glFinish();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Pixel(64, 64), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(Pixel(33, 49).b, 255);
    EXPECT_EQ(Pixel(64, 90).b, 0) << "above the viewport";
    EXPECT_EQ(Pixel(20, 64).b, 0) << "left of the viewport";
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "the clip is lifted at the end of the pass";

    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(kSize / 2, 0, kSize / 2, kSize);
    engine->ui().Paint(painter);
    glFinish();
    // Canvas x 32..96 maps to framebuffer x 80..112; y keeps 48..80.
    EXPECT_EQ(Pixel(96, 64).b, 255);
    EXPECT_EQ(Pixel(76, 64).b, 0) << "left of the squeezed viewport";
    EXPECT_EQ(Pixel(116, 64).b, 0) << "right of the squeezed viewport";
    EXPECT_EQ(Pixel(96, 84).b, 0) << "above it";
}

// A model view's model lands over the panel painted before it and under the label painted after it,
// only inside the view's rectangle (a model larger than its frame is cut at the edge), and the UI's own
// state is back for what follows.
TEST_P(GlUiPainterTest, AModelViewDrawsBetweenThePanelBehindAndTheLabelAfter) {
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    auto engine = ui_test::HeadlessEngine({kSize, kSize});
    auto& w = engine->world();
    w.CreateScene("UI");
    auto* root = w.CreateObject("Canvas");
    root->AddComponent<platform::Canvas>();
    ui_test::AddRect(w, root, "Panel", platform::RectLayout::Stretch())
        ->AddComponent<platform::BoxShape>()
        ->color = {0, 0, 1, 1};
    // The view covers canvas 32..96 both ways; its box (1.6 across, framed at 1.0) overfills it.
    auto* view =
        ui_test::AddRect(w, root, "View", ui_test::Fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {64, 64}, {0, 0}));
    view->AddComponent<platform::ModelView>()->radius = 0.5f;
    auto* model = w.CreateObject("Model", view)->AddComponent<platform::MeshRenderer>();
    model->mesh.size = glm::vec3(1.6f);
    model->color = {1, 0, 0, 1};
    model->emission = 1.0f;
    model->specular = 0.0f;
    ui_test::AddRect(w, root, "Label", ui_test::Fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {16, 16}, {0, 0}))
        ->AddComponent<platform::BoxShape>()
        ->color = {0, 1, 0, 1};

    platform::GlBackend backend;
    ASSERT_TRUE(backend.ok());
    engine->ui().Paint(*backend.uiPainter());
    glFinish();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_GT(Pixel(40, 40).r, 200) << "the model over the panel";
    EXPECT_LT(Pixel(40, 40).b, 60);
    EXPECT_EQ(Pixel(64, 64), glm::ivec4(0, 255, 0, 255)) << "the label over the model";
    EXPECT_EQ(Pixel(10, 10), glm::ivec4(0, 0, 255, 255)) << "the panel outside the view";
    EXPECT_EQ(Pixel(100, 64), glm::ivec4(0, 0, 255, 255)) << "the model stops at the view's edge";
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
}

// Text in a UI of 64 x 64 screen pixels painted into 128 x 128 framebuffer pixels (a device pixel ratio
// of 2) is rasterized at its framebuffer size: it matches the same text laid out at twice the size in a
// UI as large as the framebuffer, not a magnified (blurred) small raster.
TEST_P(GlUiPainterTest, TextOnAHighDensityFramebufferIsRasterizedAtItsPixels) {
    const auto paint = [&](int screen, float fontSize) {
        auto engine = ui_test::HeadlessEngine({screen, screen});
        auto& w = engine->world();
        w.CreateScene("UI");
        auto* root = w.CreateObject("Canvas");
        root->AddComponent<platform::Canvas>();
        auto* label = ui_test::AddRect(w, root, "Text", platform::RectLayout::Stretch())
                          ->AddComponent<platform::TextLabel>();
        label->text = "Sw";
        label->fontSize = fontSize;
        label->color = {1, 1, 1, 1};
        glClear(GL_COLOR_BUFFER_BIT);
        platform::GlUiPainter painter;
        engine->ui().Paint(painter);
        EXPECT_FLOAT_EQ(painter.pixelDensity(), static_cast<float>(kSize) / static_cast<float>(screen));
        glFinish();
        std::vector<int> red;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) red.push_back(Pixel(x, y).r);
        return red;
    };
    const std::vector<int> dense = paint(kSize / 2, 24);
    const std::vector<int> native = paint(kSize, 48);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    int ink = 0, differing = 0;
    for (std::size_t i = 0; i < native.size(); ++i) {
        ink += native[i] > 128 ? 1 : 0;
        differing += std::abs(native[i] - dense[i]) > 48 ? 1 : 0;
    }
    EXPECT_GT(ink, 200) << "the text's ink";
    EXPECT_LT(differing, ink / 20) << "pixels of the dense text far from the text drawn at its size";
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlUiPainterTest,
                         ::testing::Values(GlContextKind::Core33, GlContextKind::Es30), [](const auto& info) {
                             return info.param == GlContextKind::Es30 ? "Es30" : "Core33";
                         });

}  // namespace
