/*
 * Loads a JSON file into a flat map from name to text and answers lookups from it. LoadFile
 * flattens the whole document into a local map before it fills the table, so a file with one bad
 * entry leaves the table empty, not half filled. Text and LoadFile share the record of names
 * already reported as missing.
 */
#include "platform/ui/Localization.hpp"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/content/ContentPaths.hpp"

namespace platform {

namespace {

using nlohmann::json;

// Flattens nested objects; a value that is neither text nor an object is a fault in the file.
bool Flatten(const json& node, const std::string& prefix,
             std::map<std::string, std::string, std::less<>>& out, const std::string& file) {
    bool ok = true;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string name = prefix.empty() ? it.key() : prefix + "/" + it.key();
        if (it->is_string()) {
            out[name] = it->get<std::string>();
        } else if (it->is_object()) {
            // The recursive call stands before `&& ok`, so an earlier failure does not skip it and
            // every bad entry is logged in one load.
            ok = Flatten(*it, name, out, file) && ok;
        } else {
            spdlog::error("ui: {}: translation '{}' must be a string, found {}", file, name, it->dump());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

bool Localization::LoadFile(const std::string& path) {
    texts_.clear();
    reportedMissing_.clear();
    auto read = files::ReadTextFile(path, kContentReadLimits);
    if (read.error == files::ReadError::Missing) {
        spdlog::warn("ui: no translation table at '{}'; texts show their names", path);
        return false;
    }
    if (!read.ok()) {
        spdlog::error("ui: cannot read the translation table '{}': {}", path, read.why);
        return false;
    }
    // With exceptions turned off here, a syntax error comes back as a discarded value.
    json doc = json::parse(read.bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        spdlog::error("ui: '{}' is not a JSON object of translation names to texts", path);
        return false;
    }
    std::map<std::string, std::string, std::less<>> texts;
    if (!Flatten(doc, "", texts, path)) return false;
    texts_ = std::move(texts);
    return true;
}

std::string Localization::Text(std::string_view name) {
    if (auto it = texts_.find(name); it != texts_.end()) return it->second;
    // The insert succeeds only for a name not yet in the set; LoadFile empties the set, so a name
    // can be reported again after a new load.
    if (reportedMissing_.insert(std::string(name)).second)
        spdlog::warn("ui: no translation for '{}'; showing the name itself", name);
    return std::string(name);
}

}  // namespace platform
