// The content validator: every scene file (or each scene, level or template file named) is built, never
// woken, and every problem printed.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/FirstStationCheck.hpp"
#include "app/RunOptions.hpp"
#include "app/SceneCheck.hpp"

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
    std::string levelScene;
    for (const auto& file : todo) {
        const auto errors = CheckSceneFile(file, contentDir);
        for (const auto& e : errors) std::cout << e.ToString() << "\n";
        problems += errors.size();
        if (file.ends_with("Scenes/LevelDesign_v2.scene.json")) levelScene = file;
    }
    // The rules that need the levels played, once the files themselves are sound.
    if (problems == 0 && !levelScene.empty()) {
        const auto errors = CheckFirstStations(contentDir, levelScene);
        for (const auto& e : errors) std::cout << e.ToString() << "\n";
        problems += errors.size();
    }
    const auto templates = std::count_if(todo.begin(), todo.end(),
                                         [](const std::string& f) { return f.ends_with(".template.json"); });
    const auto scenes = static_cast<std::ptrdiff_t>(todo.size()) - templates;
    std::string checked = scenes > 0 ? std::to_string(scenes) + " scene file(s)" : "";
    if (templates > 0)
        checked += (checked.empty() ? "" : ", ") + std::to_string(templates) + " template file(s)";
    if (problems > 0) {
        std::cout << problems << " problem(s) in " << checked << "\n";
        return 1;
    }
    std::cout << "ok: " << checked << "\n";
    return 0;
}

}  // namespace app
