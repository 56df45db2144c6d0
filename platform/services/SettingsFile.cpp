/*
 * Keeps the desktop preferences as one JSON object in memory and moves it to and from disk. Load
 * fixes the path and fills the object, or leaves it empty when the file is missing or unreadable
 * as JSON. Getters check the stored value on each call and fall back to a default instead of
 * failing, while setters change memory only, so nothing reaches the disk until Save. A flag set by
 * Load tells Save that the old file must be moved aside first.
 */
#include "platform/services/SettingsFile.hpp"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace {

// Beyond this a stored size is a broken value, not a very large screen.
constexpr int kLargestSide = 16384;
// Both limits are accepted: 64 and 16384 pass, 63 and 16385 do not.
constexpr int kSmallestSide = 64;

}  // namespace

SettingsFile SettingsFile::Load(const std::string& dataDir) {
    SettingsFile f;
    f.path_ = (std::filesystem::path(dataDir) / kFileName).string();
    std::ifstream in(f.path_, std::ios::binary);
    if (!in) return f;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error comes back as a discarded value. An empty file ends the
    // same way.
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        spdlog::warn(
            "settings: {} is not a JSON object; using the defaults (it is kept as {}{} when the "
            "settings are next written)",
            f.path_, f.path_, kBrokenSuffix);
        f.broken_ = true;
        return f;
    }
    f.root_ = std::move(parsed);
    return f;
}

std::optional<glm::ivec2> SettingsFile::windowSize() const {
    const auto it = root_.find("window");
    if (it == root_.end()) return std::nullopt;
    const nlohmann::json& w = *it;
    const auto side = [&w](const char* key) -> std::optional<int> {
        if (!w.is_object() || !w.contains(key) || !w[key].is_number_integer()) return std::nullopt;
        // Read as 64 bits so that a number too large for int fails the range test instead of being
        // cut down to a plausible one.
        const auto v = w[key].get<long long>();
        if (v < kSmallestSide || v > kLargestSide) return std::nullopt;
        return static_cast<int>(v);
    };
    const auto width = side("width");
    const auto height = side("height");
    if (!width || !height) {
        spdlog::warn("settings: {} has no usable window size; using the default", path_);
        return std::nullopt;
    }
    return glm::ivec2(*width, *height);
}

bool SettingsFile::adsOff() const {
    const auto it = root_.find("ads");
    if (it == root_.end()) return false;
    if (!it->is_boolean()) {
        spdlog::warn("settings: \"ads\" in {} is not true or false; ads stay on", path_);
        return false;
    }
    return !it->get<bool>();
}

void SettingsFile::SetWindowSize(glm::ivec2 size) {
    // A missing key is inserted as null here, which the next line turns into an object.
    nlohmann::json& w = root_["window"];
    if (!w.is_object()) w = nlohmann::json::object();  // keeps other keys a later build adds there
    w["width"] = size.x;
    w["height"] = size.y;
}

bool SettingsFile::Save() const {
    if (path_.empty()) return false;
    const std::string temp = path_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << root_.dump(1) << '\n';
        // Buffered bytes must go out before the stream is tested, or a full disk could pass
        // unnoticed. The scope then closes the file before it is renamed.
        out.flush();
        if (!out) {
            spdlog::warn("settings: cannot write {}", temp);
            return false;
        }
    }
    std::error_code ec;
    // A file that did not parse may still be someone's hand edit: set it aside rather than lose it.
    if (broken_) {
        std::filesystem::rename(path_, path_ + kBrokenSuffix, ec);
        if (ec) {
            spdlog::warn("settings: cannot keep {} aside ({}); left as it is", path_, ec.message());
            std::filesystem::remove(temp, ec);
            return false;
        }
        // Cleared so that the next Save does not move the good file written below over the one set
        // aside.
        broken_ = false;
    }
    std::filesystem::rename(temp, path_, ec);
    if (ec) {
        spdlog::warn("settings: cannot replace {}: {}", path_, ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
