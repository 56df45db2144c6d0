// Checks that two built object trees hold the same things: names in order, active flags, transforms,
// components of the same types, enabled alike, with every designer field alike through the file writer,
// and references naming the same places (by path, so trees in different scenes compare).
#pragma once

namespace platform {
class GameObject;
}

namespace testing_support {

// Adds the number of components compared to `compared`; failures name the object's path.
void ExpectSameTree(const platform::GameObject& a, const platform::GameObject& b, int& compared);

}  // namespace testing_support
