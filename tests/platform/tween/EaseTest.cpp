// Ease curves: end points, textbook mid values, the In/Out/InOut relations and the name lookup.
#include <gtest/gtest.h>

#include "platform/tween/Ease.hpp"

namespace {

using platform::Ease;

// One row ties a curve to its lookup name and its value at t = 0.5. Both the value test and the
// name round trip walk the same table, so a new curve needs a single row here.
struct EaseCase {
    Ease ease;
    const char* name;
    // Not limited to 0..1: the Back and Elastic curves overshoot, so InBack is about -0.088 here
    // and OutBack about 1.088.
    float atHalf;
};

// Mid values from the closed forms: e.g. InSine 1 - cos(pi/4), OutBounce 7.5625 (0.5 - 1.5/2.75)^2 + 0.75.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InSine, "InSine", 0.2928932f},
    {Ease::OutSine, "OutSine", 0.7071068f},
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},
    {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    {Ease::InQuart, "InQuart", 0.0625f},
    {Ease::OutQuart, "OutQuart", 0.9375f},
    {Ease::InOutQuart, "InOutQuart", 0.5f},
    {Ease::InQuint, "InQuint", 0.03125f},
    {Ease::OutQuint, "OutQuint", 0.96875f},
    {Ease::InOutQuint, "InOutQuint", 0.5f},
    {Ease::InExpo, "InExpo", 0.03125f},
    {Ease::OutExpo, "OutExpo", 0.96875f},
    {Ease::InOutExpo, "InOutExpo", 0.5f},
    {Ease::InCirc, "InCirc", 0.1339746f},
    {Ease::OutCirc, "OutCirc", 0.8660254f},
    {Ease::InOutCirc, "InOutCirc", 0.5f},
    {Ease::InBack, "InBack", -0.0876975f},
    {Ease::OutBack, "OutBack", 1.0876975f},
    {Ease::InOutBack, "InOutBack", 0.5f},
    {Ease::InElastic, "InElastic", -0.015625f},
    {Ease::OutElastic, "OutElastic", 1.015625f},
    {Ease::InOutElastic, "InOutElastic", 0.5f},
    {Ease::InBounce, "InBounce", 0.234375f},
    {Ease::OutBounce, "OutBounce", 0.765625f},
    {Ease::InOutBounce, "InOutBounce", 0.5f},
};

TEST(Ease, EveryCurveHasItsValuesAtZeroHalfAndOne) {
    // A curve added to the enum without a row would otherwise go untested without notice; the
    // mismatch in counts stops the test before the loop.
    ASSERT_EQ(std::size(kCases), static_cast<std::size_t>(platform::kEaseCount));
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The start must be exactly zero, while the end may be off by float rounding.
        EXPECT_EQ(platform::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(platform::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_NEAR(platform::Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
    }
}

// Out(t) = 1 - In(1 - t) and InOut is point-symmetric about (0.5, 0.5); a swapped table entry breaks these.
TEST(Ease, FamiliesKeepTheirInOutRelations) {
    // The casts rely on the enum order: Linear at 0, then In, Out, InOut triples. Family 0 gives
    // 1, 2, 3 and family 9 gives 28, 29, 30, which together with Linear makes 31 curves.
    for (int family = 0; family < 10; ++family) {
        const auto in = static_cast<Ease>(1 + 3 * family);
        const auto out = static_cast<Ease>(2 + 3 * family);
        const auto inOut = static_cast<Ease>(3 + 3 * family);
        SCOPED_TRACE(platform::EaseName(in));
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            EXPECT_NEAR(platform::Evaluate(out, t), 1.0f - platform::Evaluate(in, 1.0f - t), 1e-5f);
            // For a quadratic InOut, t = 0.3 gives 0.18 and t = 0.7 gives 0.82, which add up to 1.
            EXPECT_NEAR(platform::Evaluate(inOut, t) + platform::Evaluate(inOut, 1.0f - t), 1.0f, 1e-5f);
        }
    }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreReported) {
    for (const EaseCase& c : kCases) {
        EXPECT_EQ(platform::EaseName(c.ease), c.name);
        EXPECT_EQ(platform::EaseFromName(c.name), c.ease);
    }
    // The lookup is exact: one extra letter, another case or an empty name gives no value, not the
    // nearest curve or the default.
    EXPECT_EQ(platform::EaseFromName("OutQuadd"), std::nullopt);
    EXPECT_EQ(platform::EaseFromName("outquad"), std::nullopt);
    EXPECT_EQ(platform::EaseFromName(""), std::nullopt);
    EXPECT_EQ(platform::kDefaultEase, Ease::OutQuad);
}

}  // namespace
