// The content validator: every scene file is built (never woken) and every problem printed.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/RunOptions.hpp"
#include "game/achievements/MenuContentRules.hpp"
#include "game/targets/ContentRules.hpp"
#include "platform/content/SceneLoader.hpp"

namespace app {

int Validate(const std::vector<std::string>& files, const std::string& contentDir) {
    std::vector<std::string> todo = files;
    if (todo.empty()) {
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(contentDir, ec))
            if (e.is_regular_file() && e.path().string().ends_with(".scene.json"))
                todo.push_back(e.path().string());
        std::sort(todo.begin(), todo.end());
    }
    // Checking nothing proves nothing: a wrong folder must not pass as good content.
    if (todo.empty()) {
        std::cout << "no scene files under " << contentDir << " (nothing checked)\n";
        return 1;
    }
    std::size_t problems = 0;
    for (const auto& file : todo) {
        auto errors = platform::ValidateSceneFile(file, contentDir);
        if (errors.empty()) errors = game::CheckLevelSceneFile(file, contentDir);  // level scenes only
        if (errors.empty()) errors = game::CheckMenuSceneFile(file, contentDir);
        for (const auto& e : errors) std::cout << e.ToString() << "\n";
        problems += errors.size();
    }
    if (problems > 0) {
        std::cout << problems << " problem(s) in " << todo.size() << " scene file(s)\n";
        return 1;
    }
    std::cout << "ok: " << todo.size() << " scene file(s)\n";
    return 0;
}

}  // namespace app
