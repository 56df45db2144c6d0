// The suite's main: the program's component types and the shared test components are registered once,
// before any test builds a world, as the program's own main does.
#include <gtest/gtest.h>

#include "app/RegisterTypes.hpp"
#include "platform/content/Registry.hpp"
#include "tests/support/SupportTypes.hpp"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    app::RegisterTypes();
    platform::Registry r;
    testing_support::RegisterSupportTypes(r);
    return RUN_ALL_TESTS();
}
