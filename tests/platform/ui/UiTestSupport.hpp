// Shared pieces of the UI tests: a headless engine with a canvas, rectangle helpers, and a painter that
// records what the UI draws.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/ModelPainter.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiPainter.hpp"

namespace ui_test {

// A plain aggregate, so tests can write the screen size as {540, 960}.
struct Screen {
    int width;
    int height;
};

// Without a second argument the engine reads the content directory set by the build; tests that
// write their own scenes pass a temporary one. The data directory is the same path on each call.
inline std::unique_ptr<platform::Engine> HeadlessEngine(Screen s, std::string contentDir = RL_CONTENT_DIR) {
    platform::EngineConfig c;
    c.headless = true;
    c.dataDir = ::testing::TempDir() + "rangeline-ui";
    c.contentDir = std::move(contentDir);
    c.width = s.width;
    c.height = s.height;
    return std::make_unique<platform::Engine>(c);
}

// An object under `parent` with a RectTransform laid out as given.
inline platform::GameObject* AddRect(platform::World& w, platform::GameObject* parent,
                                     const std::string& name, platform::RectLayout layout) {
    platform::GameObject* o = w.CreateObject(name, parent);
    o->AddComponent<platform::RectTransform>()->layout = layout;
    return o;
}

// Using one anchor for both corners means the rectangle does not stretch with its parent, so size
// is its real size. The position is the pivot's offset from the anchor: anchor and pivot {0.5, 1},
// size {400, 100} and position {0, -20} on a 540 x 960 screen give x 70 to 470 and y 840 to 940.
inline platform::RectLayout Fixed(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size, glm::vec2 pos) {
    return {anchor, anchor, pivot, size, pos};
}

// Each edge is checked without stopping at the first failure, so a misplaced rectangle reports all
// its wrong edges under the same label.
inline void ExpectRect(const platform::UiRect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

// It stands in for both painters and puts their calls in one list, so the order between UI shapes
// and models can be checked. Nothing is cleared by Begin or End: calls, models and counters grow
// until a test clears them.
class RecordingPainter final : public platform::UiPainter, public platform::ModelPainter {
public:
    struct Call {
        std::string what;  // "rect", "sector", "glyphs", "models"
        platform::UiRect rect;
        glm::vec4 color{0.0f};
        float value = 0.0f;  // corner radius, or fill amount
        std::vector<platform::GlyphQuad> glyphs;
        std::optional<platform::UiRect> clip;  // the clip in force when it was drawn
    };
    std::vector<Call> calls;
    // The lists of the "models" calls, in order.
    std::vector<platform::RenderList> models;
    // The texture count also supplies the ids handed out by CreateAlphaTexture.
    int begins = 0, ends = 0, textures = 0;

    void Begin(glm::vec2) override { ++begins; }
    void End() override { ++ends; }
    // The rectangle is copied, so the caller's need not outlive the call. A null pointer lifts the
    // clip; otherwise it stays in force for later calls, even across Begin.
    void SetClip(const platform::UiRect* r) override {
        clip_ = r ? std::optional<platform::UiRect>(*r) : std::nullopt;
    }
    void FillRect(const platform::UiRect& r, const glm::vec4& c, float radius) override {
        calls.push_back({"rect", r, c, radius, {}, clip_});
    }
    // The second float is not recorded; value holds the fill amount.
    void FillCircleSector(const platform::UiRect& r, float fill, float, const glm::vec4& c) override {
        calls.push_back({"sector", r, c, fill, {}, clip_});
    }
    // Counting up before returning makes the first id 1, so 0 is not handed out at the start.
    unsigned CreateAlphaTexture(int, int, const std::uint8_t*) override {
        return static_cast<unsigned>(++textures);
    }
    void UpdateAlphaTexture(unsigned, int, int, const std::uint8_t*) override {}
    void DrawGlyphs(unsigned, std::span<const platform::GlyphQuad> q, const glm::vec4& c) override {
        // The quads are copied because a span does not own them. With no quads the call is still
        // recorded, with a default rectangle.
        Call call{"glyphs", {}, c, 0.0f, {q.begin(), q.end()}, clip_};
        if (!q.empty()) {
            // Growing from the first quad rather than from a zero rectangle keeps the origin out
            // of the bounds: quads at x 10 to 20 and 22 to 30 give 10 to 30, not 0 to 30.
            call.rect = {q.front().min, q.front().max};
            for (const auto& g : q) {
                call.rect.min = glm::min(call.rect.min, g.min);
                call.rect.max = glm::max(call.rect.max, g.max);
            }
        }
        calls.push_back(std::move(call));
    }
    // One entry goes into each list, so the nth "models" call belongs to the nth element of models
    // as long as a test clears both together.
    void DrawModels(const platform::UiRect& r, const platform::RenderList& list) override {
        calls.push_back({"models", r, {}, 0.0f, {}, clip_});
        models.push_back(list);
    }

private:
    std::optional<platform::UiRect> clip_;
};

}  // namespace ui_test
