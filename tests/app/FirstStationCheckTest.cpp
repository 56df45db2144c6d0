// The first-tap rule of `validate`: a copy of the shipped content whose first level opens with a
// sliding bar across the line of fire gives one problem naming that level's first station and the
// obstacle; the shipped second level, whose first station is clear, gives none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/FirstStationCheck.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using nlohmann::json;

TEST(FirstStationCheck, AnObstacleAcrossTheFirstLineOfFireIsOneProblem) {
    testing_support::TempDir dir;
    std::filesystem::copy(RL_CONTENT_DIR, dir.path(), std::filesystem::copy_options::recursive);
    const auto level1 = dir.path() / "Levels/Level01.template.json";
    json root = json::parse(std::ifstream(level1));
    json& station1 = root["children"][0];
    ASSERT_EQ(station1["name"], "Station1");
    json placed = {{"template", "Templates/Obstacles/SlidingBar"}, {"position", {0.0, 0.0, -3.0}}};
    bool placedIt = false;
    for (json& c : station1["children"])
        if (c["name"] == "Obstacles") c["children"].push_back(placed), placedIt = true;
    if (!placedIt) station1["children"].push_back({{"name", "Obstacles"}, {"children", {placed}}});
    std::ofstream(level1) << root.dump(2);

    const auto errors = app::CheckFirstStations(dir.str(), "LevelDesign_v2.scene.json", 2);
    ASSERT_EQ(errors.size(), 1u) << [&] {
        std::string all;
        for (const auto& e : errors) all += e.ToString() + "\n";
        return all;
    }();
    const std::string line = errors[0].ToString();
    for (const char* text : {"LevelDesign_v2.scene.json", "Levels/Level1/Station1'", "level 1:",
                             "SlidingBar/Bar", "crosses the first station's line of fire", "Tap to shoot"})
        EXPECT_NE(line.find(text), std::string::npos) << text << " in: " << line;
}

}  // namespace
