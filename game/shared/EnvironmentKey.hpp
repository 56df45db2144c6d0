// The environments a level can use.
#pragma once

#include <string_view>
#include <vector>

namespace game {

enum class EnvironmentKey { Env_0 = 0, Env_1 = 1, Env_2 = 2 };

// Names as scene files write them.
inline const std::vector<std::string_view>& EnvironmentKeyNames() {
    static const std::vector<std::string_view> names{"Env_0", "Env_1", "Env_2"};
    return names;
}

}  // namespace game
