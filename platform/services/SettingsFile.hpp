// The small settings file beside the save (`<data dir>/settings.json`): a JSON object of the desktop's
// own preferences, the window size and the ads switch. Read like the save (a regular file, no link,
// capped in size and depth, never waiting on a FIFO); written whole through the file room, holding only
// the keys this program owns. A file that does not parse gives one warning, reads as empty and is set
// aside (not overwritten) when the settings are written; one that cannot be read (no regular file, a
// link) is left where it is and never written over. Never part of the save itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace platform {

class SettingsFile {
public:
    static constexpr const char* kFileName = "settings.json";
    // Appended to the name of a file that did not parse when a new one replaces it (".broken", then
    // ".broken.2", ...; the newest ten are kept).
    static constexpr const char* kBrokenSuffix = ".broken";
    // Far beyond what the owned keys take; a larger file is broken, not read.
    static constexpr std::uint64_t kMaxBytes = 64 * 1024;
    // Nesting deeper than this is broken (the owned keys need two levels).
    static constexpr int kMaxDepth = 16;

    // Reads the file in `dataDir`; missing is empty and quiet.
    static SettingsFile Load(const std::string& dataDir);
    // Reads settings from text as Load does from a file (the fuzz target's entry); `path` is for messages.
    static SettingsFile Parse(const std::string& text, const std::string& path);

    // The remembered logical window size, if one was stored and is plausible.
    std::optional<glm::ivec2> windowSize() const;
    void SetWindowSize(glm::ivec2 size);
    // "ads": false turns the interstitial service into one that never loads; anything else leaves ads on.
    bool adsOff() const;

    // The text Save writes: the owned keys with usable values, nothing else.
    std::string Text() const;
    // Writes the owned keys through a temporary file and a rename, so a crash mid-write leaves the old
    // file whole. False (after one warning) when it cannot, or when the file is one that is not written
    // over.
    bool Save() const;

    const nlohmann::json& values() const { return root_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    nlohmann::json root_ = nlohmann::json::object();
    mutable bool broken_ = false;  // until the first Save has set it aside
    bool refused_ = false;         // could not be read: left alone
};

}  // namespace platform
