// The tween manager's part of the state hash: equal for managers driven the same way, and every control
// or step that moves a tween's clock (or a sequence child's) shows in it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Hasher.hpp"
#include "platform/tween/TweenManager.hpp"

namespace {

constexpr float kDt = 0.0625f;

std::uint64_t HashOf(const platform::TweenManager& m) {
    platform::Hasher h;
    m.HashState(h);
    return h.value();
}

// A float tween over 1 s and a sequence of two scale tweens with a callback between, 0.25 s in.
struct Clocks {
    platform::TweenManager tweens;
    float value = 0.0f;
    glm::vec3 scale{1.0f};
    platform::TweenHandle single;
    platform::SequenceHandle sequence;

    Clocks() {
        single = tweens.To<float>([this] { return value; }, [this](const float& v) { value = v; }, 10.0f,
                                  {.duration = 1.0f});
        sequence = tweens.Sequence();
        sequence.Append(ScaleTo(glm::vec3(2.0f))).AppendCallback([] {}).Append(ScaleTo(glm::vec3(1.0f)));
        for (int i = 0; i < 4; ++i) tweens.Step(kDt);
    }
    platform::TweenHandle ScaleTo(glm::vec3 end) {
        return tweens.To<glm::vec3>([this] { return scale; }, [this](const glm::vec3& v) { scale = v; }, end,
                                    {.duration = 0.5f});
    }
};

TEST(TweenHash, EqualForManagersDrivenAlike) {
    Clocks one, two;
    EXPECT_EQ(HashOf(one.tweens), HashOf(two.tweens));
    for (int i = 0; i < 4; ++i) {
        one.tweens.Step(kDt);
        two.tweens.Step(kDt);
    }
    EXPECT_EQ(HashOf(one.tweens), HashOf(two.tweens));
    EXPECT_NE(HashOf(one.tweens), HashOf(platform::TweenManager{}));
}

struct ChangeCase {
    const char* name;
    std::function<void(Clocks&)> change;
};

const ChangeCase kChanges[] = {
    {"one more step", [](Clocks& c) { c.tweens.Step(kDt); }},
    {"paused", [](Clocks& c) { c.single.Pause(); }},
    {"restarted", [](Clocks& c) { c.single.Restart(); }},
    {"completed", [](Clocks& c) { c.single.Complete(); }},
    {"killed", [](Clocks& c) { c.single.Kill(); }},
    {"sequence paused", [](Clocks& c) { c.sequence.Pause(); }},
    {"sequence completed", [](Clocks& c) { c.sequence.Complete(); }},
    {"a tween created", [](Clocks& c) { c.ScaleTo(glm::vec3(3.0f)); }},
};

TEST(TweenHash, SeesEveryClockChange) {
    const std::uint64_t base = HashOf(Clocks{}.tweens);
    for (const ChangeCase& k : kChanges) {
        Clocks c;
        ASSERT_EQ(HashOf(c.tweens), base) << k.name;
        k.change(c);
        EXPECT_NE(HashOf(c.tweens), base) << k.name;
    }
}

}  // namespace
