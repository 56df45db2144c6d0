// The small settings file beside the save (`<data dir>/settings.json`): a JSON object of the desktop's
// own preferences, such as the window size. Keys this build does not know are kept when it is written
// back; a file that does not parse gives one warning, reads as empty and is set aside (not overwritten)
// when the settings are written. Never part of the save itself.
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace platform {

class SettingsFile {
public:
    static constexpr const char* kFileName = "settings.json";
    // Appended to the name of a file that did not parse when a new one replaces it.
    static constexpr const char* kBrokenSuffix = ".broken";

    // Reads the file in `dataDir`; missing is empty and quiet.
    static SettingsFile Load(const std::string& dataDir);

    // The remembered logical window size, if one was stored and is plausible.
    std::optional<glm::ivec2> windowSize() const;
    void SetWindowSize(glm::ivec2 size);
    // "ads": false turns the interstitial service into one that never loads; anything else leaves ads on.
    bool adsOff() const;

    // Writes the whole object through a temporary file and a rename, so a crash mid-write leaves the old
    // file whole. False (after one warning) when it cannot.
    bool Save() const;

    const nlohmann::json& values() const { return root_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    nlohmann::json root_ = nlohmann::json::object();
    mutable bool broken_ = false;  // until the first Save has set it aside
};

}  // namespace platform
