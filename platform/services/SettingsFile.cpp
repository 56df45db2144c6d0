/*
 * Turns the settings JSON into an object held in memory, answers typed questions about it and
 * writes it back. Load reads the file and hands its text to Parse; a bad outcome is remembered in
 * broken_ or refused_, and Save consults both before it touches the disk. Values are checked when
 * they are used rather than when they are parsed, so root_ may hold unknown keys and unusable
 * values, which Text leaves out.
 */
#include "platform/services/SettingsFile.hpp"

#include <spdlog/spdlog.h>

#include <cstring>

#include "platform/files/FileRead.hpp"
#include "platform/files/FileWrite.hpp"
#include "platform/files/SetAside.hpp"

namespace platform {

namespace {

// Beyond this a stored size is a broken value, not a very large screen.
constexpr int kLargestSide = 16384;
constexpr int kSmallestSide = 64;
constexpr int kBrokenKept = 10;

// Gives a side only for an integer from 64 to 16384, both included; 800.0 is a float to the parser
// and so unusable.
std::optional<int> Side(const nlohmann::json& w, const char* key) {
    const auto it = w.find(key);
    if (it == w.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<long long>();
    // The range is checked before narrowing to int, so 4294968096 is refused instead of wrapping
    // to 800.
    if (v < kSmallestSide || v > kLargestSide) return std::nullopt;
    return static_cast<int>(v);
}

// Parses a JSON object no deeper than the cap; discarded when it is not one.
nlohmann::json ParseObject(const std::string& text) {
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t depthCap = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                  nlohmann::json&) {
        if (depth > SettingsFile::kMaxDepth) tooDeep = true;
        return !tooDeep;  // drop the rest once too deep: nothing of it is kept or built
    };
    nlohmann::json parsed = nlohmann::json::parse(text, depthCap, /*allow_exceptions=*/false);
    // Returning false from the callback drops values but does not fail the parse, so a file nested
    // too deeply could still give an object; the flag decides.
    if (tooDeep || !parsed.is_object()) return nlohmann::json(nlohmann::json::value_t::discarded);
    return parsed;
}

}  // namespace

// Empty text is no JSON object either, so an empty file is marked broken too.
SettingsFile SettingsFile::Parse(const std::string& text, const std::string& path) {
    SettingsFile f;
    f.path_ = path;
    nlohmann::json parsed = ParseObject(text);
    if (parsed.is_discarded()) {
        spdlog::warn(
            "settings: {} is not a JSON object (or is nested too deeply); using the defaults (it is kept "
            "as {}{} when the settings are next written)",
            f.path_, f.path_, kBrokenSuffix);
        f.broken_ = true;
        return f;
    }
    f.root_ = std::move(parsed);
    return f;
}

SettingsFile SettingsFile::Load(const std::string& dataDir) {
    const std::string path = dataDir + "/" + kFileName;
    auto read = files::ReadTextFile(path, {.maxBytes = kMaxBytes, .followLinks = false});
    switch (read.error) {
        case files::ReadError::None:
            return Parse(read.bytes, path);
        // Neither flag is set, so the first Save simply creates the file.
        case files::ReadError::Missing: {
            SettingsFile f;
            f.path_ = path;
            return f;
        }
        case files::ReadError::TooLarge: {
            // As good as unparseable: kept aside, replaced.
            spdlog::warn(
                "settings: {}: {}; using the defaults (it is kept as {}{} when the settings are "
                "next written)",
                path, read.why, path, kBrokenSuffix);
            SettingsFile f;
            f.path_ = path;
            f.broken_ = true;
            return f;
        }
        case files::ReadError::NotRegular:
        case files::ReadError::Failed:
            break;
    }
    spdlog::warn("settings: {} cannot be read ({}); using the defaults, and it is left as it is", path,
                 read.why);
    SettingsFile f;
    f.path_ = path;
    // Unlike broken_, this flag is never cleared, so a later Save on this object returns false
    // without writing.
    f.refused_ = true;
    return f;
}

std::optional<glm::ivec2> SettingsFile::windowSize() const {
    const auto it = root_.find("window");
    if (it == root_.end()) return std::nullopt;
    const auto width = it->is_object() ? Side(*it, "width") : std::nullopt;
    const auto height = it->is_object() ? Side(*it, "height") : std::nullopt;
    // The size counts as a pair: width 1280 with height 10 gives no size at all.
    if (!width || !height) {
        spdlog::warn("settings: {} has no usable window size; using the default", path_);
        return std::nullopt;
    }
    return glm::ivec2(*width, *height);
}

bool SettingsFile::adsOff() const {
    const auto it = root_.find("ads");
    if (it == root_.end()) return false;
    // Only a literal false turns ads off; 0 or a quoted false warns and leaves them on.
    if (!it->is_boolean()) {
        spdlog::warn("settings: \"ads\" in {} is not true or false; ads stay on", path_);
        return false;
    }
    return !it->get<bool>();
}

// Changes memory only and checks no range; Text leaves the pair out if either side is out of
// bounds.
void SettingsFile::SetWindowSize(glm::ivec2 size) {
    root_["window"] = {{"width", size.x}, {"height", size.y}};
}

std::string SettingsFile::Text() const {
    nlohmann::json out = nlohmann::json::object();
    if (const auto w = root_.find("window"); w != root_.end() && w->is_object()) {
        const auto width = Side(*w, "width");
        const auto height = Side(*w, "height");
        if (width && height) out["window"] = {{"width", *width}, {"height", *height}};
    }
    if (const auto ads = root_.find("ads"); ads != root_.end() && ads->is_boolean()) out["ads"] = *ads;
    return out.dump(1) + '\n';
}

bool SettingsFile::Save() const {
    if (path_.empty() || refused_) return false;
    // A file that did not parse may still be someone's hand edit: set it aside rather than lose it.
    if (broken_) {
        const auto aside = files::SetAside(path_, kBrokenSuffix, kBrokenKept);
        // ENOENT means the file has gone since it was read, so there is nothing left to lose by
        // writing.
        if (aside.keptAs.empty() && aside.error != ENOENT) {
            spdlog::warn("settings: cannot keep {} aside ({}); left as it is", path_,
                         std::strerror(aside.error));
            return false;
        }
        // Cleared before the write, so a retry after a failed write does not set the file aside
        // again.
        broken_ = false;
    }
    if (const auto written = files::WriteFileAtomically(path_, Text()); !written.ok()) {
        spdlog::warn("settings: cannot replace {}: {}", path_, std::strerror(written.error));
        return false;
    }
    return true;
}

}  // namespace platform
