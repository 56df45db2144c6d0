// UI hot paths on a menu-sized tree (panels of rows with a box, a circle fill and two labels each):
// one hit test per tap, one paint pass per frame through a painter that only counts, text measuring.
#include <benchmark/benchmark.h>

#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CircleFill.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/UiPainter.hpp"
#include "platform/ui/UiSystem.hpp"

namespace {

using platform::GameObject;

// Stands in for a real drawing backend, so a paint pass costs only the UI's own work: walking the
// tree, laying out and issuing draws.
class CountingPainter final : public platform::UiPainter {
public:
    // Runs on over all passes, since Begin doesn't reset it; it is a total, not a figure per
    // frame.
    long calls = 0;
    void Begin(glm::vec2) override {}
    void End() override {}
    void FillRect(const platform::UiRect&, const glm::vec4&, float) override { ++calls; }
    void FillCircleSector(const platform::UiRect&, float, float, const glm::vec4&) override { ++calls; }
    // Every texture gets the same handle, which is enough because DrawGlyphs ignores the one it is
    // given.
    unsigned CreateAlphaTexture(int, int, const std::uint8_t*) override { return 1; }
    void UpdateAlphaTexture(unsigned, int, int, const std::uint8_t*) override {}
    // Adds one per glyph quad, not one per call: a batch of five quads counts as 5.
    void DrawGlyphs(unsigned, std::span<const platform::GlyphQuad> q, const glm::vec4&) override {
        calls += static_cast<long>(q.size());
    }
};

// Creates the object under its parent and sets the whole layout in one go; returning the object
// lets callers chain further components onto it.
GameObject* Rect(platform::World& w, GameObject* parent, const char* name, platform::RectLayout l) {
    GameObject* o = w.CreateObject(name, parent);
    o->AddComponent<platform::RectTransform>()->layout = l;
    return o;
}

// `rows` rows of 5 nodes (row, background, circle, two labels) and a button each.
std::unique_ptr<platform::Engine> MenuWithRows(int rows) {
    // Headless, so no display is needed, and the scene is built by hand rather than loaded from
    // content.
    auto engine = std::make_unique<platform::Engine>(platform::EngineConfig{.headless = true});
    platform::World& w = engine->world();
    w.CreateScene("UI");
    GameObject* root = w.CreateObject("Canvas");
    root->AddComponent<platform::Canvas>();
    GameObject* list = Rect(w, root, "List", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}});
    for (int i = 0; i < rows; ++i) {
        // Each row is 60 high and is shifted down by 60 times its index, so rows stack without
        // overlapping: row 3 sits at -180.
        GameObject* row = Rect(w, list, "Row", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, -60.0f * i}});
        row->AddComponent<platform::Button>();
        Rect(w, row, "Bg", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
            ->AddComponent<platform::BoxShape>();
        Rect(w, row, "Circle", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {50, 50}, {-5, 0}})
            ->AddComponent<platform::CircleFill>()
            ->fillAmount = 0.6f;
        Rect(w, row, "Name", {{0, 0}, {0.7f, 1}, {0, 0.5f}, {0, 0}, {0, 0}})
            ->AddComponent<platform::TextLabel>()
            ->text = "Destroy 100 targets";
        Rect(w, row, "Percent", {{0.7f, 0}, {0.85f, 1}, {0, 0.5f}, {0, 0}, {0, 0}})
            ->AddComponent<platform::TextLabel>()
            ->text = "60.00 %";
    }
    return engine;
}

// The tree is built once outside the loop and the point never changes, so the 10 and 50 row runs
// differ only in the size of the tree. One item is one hit test.
void BM_HitTest(benchmark::State& state) {
    auto engine = MenuWithRows(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine->ui().HitTest({270, 500}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitTest)->Arg(10)->Arg(50);

void BM_PaintPass(benchmark::State& state) {
    auto engine = MenuWithRows(static_cast<int>(state.range(0)));
    CountingPainter painter;
    engine->ui().Paint(painter);  // glyphs rasterized once, as after the first frame
    for (auto _ : state) engine->ui().Paint(painter);
    // The total is otherwise unread; using it here keeps the counting from being optimized away.
    benchmark::DoNotOptimize(painter.calls);
    // An item is a whole paint pass, not a draw call, so the rate reads as passes per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintPass)->Arg(10)->Arg(50);

void BM_MeasureLabel(benchmark::State& state) {
    platform::Fonts fonts;
    platform::Font* font = fonts.Get(false);
    // Checked before the loop, since Measure is called through this pointer; a missing font ends
    // the benchmark with an error instead of a null dereference.
    if (!font) {
        state.SkipWithError("DejaVu Sans is missing");
        return;
    }
    // The text mixes ASCII with a two-byte and a three-byte UTF-8 sequence, so multi-byte
    // characters are measured too. Keep the space after the last escape: a hex escape takes in
    // every hex digit that follows, so it would swallow 12345.
    for (auto _ : state)
        benchmark::DoNotOptimize(font->Measure("Tap to shoot \xC3\xA9\xE2\x82\xAC 12345", 32));
}
BENCHMARK(BM_MeasureLabel);

}  // namespace
