// A store's list (a span) as a vector, so a test can compare it with a list written out.
#pragma once

#include <span>
#include <type_traits>
#include <vector>

namespace testing_support {

template <class T>
std::vector<std::remove_const_t<T>> ListOf(std::span<T> list) {
    return {list.begin(), list.end()};
}

}  // namespace testing_support
