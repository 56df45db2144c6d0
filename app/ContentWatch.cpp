#include "app/ContentWatch.hpp"

#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/RunFolder.hpp"
#include "app/SceneCheck.hpp"
#include "game/flow/LevelManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/files/FileRead.hpp"
#include "platform/files/FileWrite.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

// Files of the level scene: a change there restarts the level being played.
bool InLevelScene(const std::string& relative) {
    // Paths come from Scan, relative and with forward slashes, so the prefix matches the top
    // folder alone: Levels/Level03.template.json counts, UI/Levels/a.json does not.
    return relative.starts_with("Levels/") || relative == "Scenes/LevelDesign_v2.scene.json";
}

// Every template file `file` places, and those they place in turn, into `out` (relative paths).
void PlacedTemplates(const std::string& dir, const std::string& file, std::set<std::string>& out) {
    // A missing or malformed file parses to a discarded value and adds nothing; its name, inserted
    // by the caller, stays in the set.
    std::ifstream in(fs::path(dir) / file, std::ios::binary);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return;
    std::vector<const nlohmann::json*> todo{&doc};
    while (!todo.empty()) {
        const nlohmann::json* node = todo.back();
        todo.pop_back();
        if (node->is_object()) {
            const auto placed = node->find("template");
            if (placed != node->end() && placed->is_string()) {
                const std::string name = placed->get<std::string>() + ".template.json";
                // insert reports whether the name is new, so a template placed twice is read once
                // and templates that place each other in a circle end the recursion.
                if (out.insert(name).second) PlacedTemplates(dir, name, out);
            }
        }
        if (node->is_structured())
            for (const nlohmann::json& child : *node) todo.push_back(&child);
    }
}

}  // namespace

ContentWatch::ContentWatch(platform::Engine& engine, std::string watched, std::string staging)
    : engine_(engine), watched_(std::move(watched)), staging_(std::move(staging)), changes_(watched_) {
    // The staging folder starts as a copy of the watched one.
    seen_ = Scan(watched_);
    if (seen_) taken_ = *seen_;
}

// Only content files are looked at (a name test before any stat), so unrelated files cost one
// directory entry each.
std::optional<ContentWatch::Stamps> ContentWatch::Scan(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    const std::size_t prefix = fs::path(dir).native().size();
    Stamps stamps;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string& path = it->path().native();
        if (!path.ends_with(FolderChanges::kSuffix)) continue;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        std::string relative = path.substr(prefix);
        while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
        stamps[std::move(relative)] = {
            .mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            .size = static_cast<std::uint64_t>(st.st_size),
            .regular = S_ISREG(st.st_mode)};
    }
    if (ec) return std::nullopt;
    return stamps;
}

// Each file is read once; those bytes are what is validated and what is installed.
std::vector<std::string> ContentWatch::Read(const std::vector<std::string>& changed, Changes& out) const {
    std::vector<std::string> errors;
    for (const std::string& file : changed) {
        if (!seen_->contains(file)) {
            out[file] = std::nullopt;
            continue;
        }
        auto r = platform::files::ReadTextFile(watched_ + "/" + file,
                                               {.maxBytes = kMaxFileBytes, .followLinks = true});
        if (r.error == platform::files::ReadError::Missing) {
            out[file] = std::nullopt;  // gone since the scan
            continue;
        }
        if (!r.ok()) {
            errors.push_back(watched_ + "/" + file + ": " + r.why);
            continue;
        }
        out[file] = std::move(r.bytes);
    }
    return errors;
}

// The checks `rangeline validate` runs, over every scene file of `dir`.
std::vector<std::string> ContentWatch::Validate(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    std::vector<std::string> scenes;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file(ec) && e.path().string().ends_with(".scene.json"))
            scenes.push_back(e.path().string());
    std::sort(scenes.begin(), scenes.end());
    for (const std::string& file : scenes) {
        const auto errors = CheckSceneFile(file, dir);
        for (const auto& e : errors) out.push_back(e.ToString());
    }
    return out;
}

// A candidate folder: the content taken so far with `changes` applied, validated; messages name the
// watched folder's files.
std::vector<std::string> ContentWatch::ValidateWith(const Changes& changes) const {
    RunFolder candidate = RunFolder::Temporary("rangeline-candidate");
    if (!candidate.ok()) return {candidate.error()};
    std::error_code ec;
    for (const auto& [file, stamp] : taken_) {
        if (changes.contains(file)) continue;
        const fs::path to = fs::path(candidate.path()) / file;
        fs::create_directories(to.parent_path(), ec);
        fs::copy_file(fs::path(staging_) / file, to, ec);
    }
    for (const auto& [file, bytes] : changes) {
        if (!bytes) continue;
        const fs::path to = fs::path(candidate.path()) / file;
        fs::create_directories(to.parent_path(), ec);
        if (const auto w = platform::files::WriteFileAtomically(to.string(), *bytes); !w.ok())
            return {"cannot make the candidate copy " + to.string() + ": " + std::strerror(w.error)};
    }
    std::vector<std::string> errors = Validate(candidate.path());
    for (std::string& e : errors)
        for (auto at = e.find(candidate.path()); at != std::string::npos; at = e.find(candidate.path(), at))
            e.replace(at, candidate.path().size(), watched_);
    return errors;
}

void ContentWatch::Poll(double interval) {
    const double now = engine_.world().time().time;
    if (now - lastPoll_ < interval) return;
    lastPoll_ = now;
    if (changes_.Changed()) Check();
}

WatchResult ContentWatch::Check() {
    WatchResult result;
    std::optional<Stamps> now = Scan(watched_);
    // The same folder as at the last look: what was said then still holds.
    if (now == seen_) return result;
    seen_ = std::move(now);
    const Stamps& files = seen_ ? *seen_ : Stamps{};
    for (const auto& [file, stamp] : files)
        if (auto it = taken_.find(file); it == taken_.end() || it->second != stamp)
            result.changed.push_back(file);
    for (const auto& [file, stamp] : taken_)
        if (!files.contains(file)) result.changed.push_back(file);
    std::sort(result.changed.begin(), result.changed.end());
    if (result.changed.empty()) {
        Show({});  // back to what was taken: a broken change undone
        return result;
    }
    // A folder moved away, deleted or emptied is not a change to the content: the game keeps what it has.
    if (!seen_)
        result.errors.push_back("the watched folder " + watched_ + " is gone (moved or deleted)");
    else if (seen_->empty())
        result.errors.push_back("the watched folder " + watched_ + " holds no content file");
    Changes changes;
    if (result.errors.empty()) result.errors = Read(result.changed, changes);
    if (result.errors.empty()) result.errors = ValidateWith(changes);
    if (!result.errors.empty()) {
        Refuse(result.errors);
        return result;
    }
    Install(changes);
    taken_ = *seen_;
    Show({});
    for (const auto& f : result.changed) spdlog::info("watch: reloaded {}", f);
    RestartLevelIfPlaying(result.changed);
    return result;
}

void ContentWatch::Refuse(const std::vector<std::string>& errors) {
    spdlog::error("watch: {} problem(s); the game keeps the content it has", errors.size());
    for (const auto& e : errors) spdlog::error("content: {}", e);
    std::string text = "Content not reloaded: " + errors.front();
    if (errors.size() > 1) text += " (and " + std::to_string(errors.size() - 1) + " more)";
    Show(text);
}

// The validated bytes, each file replaced whole, so the engine never reads half of one.
void ContentWatch::Install(const Changes& changes) {
    std::error_code ec;
    for (const auto& [file, bytes] : changes) {
        const fs::path to = fs::path(staging_) / file;
        if (!bytes) {
            fs::remove(to, ec);
            continue;
        }
        fs::create_directories(to.parent_path(), ec);
        if (const auto w = platform::files::WriteFileAtomically(to.string(), *bytes); !w.ok())
            spdlog::error("watch: cannot write {} into the staging folder: {}", file, std::strerror(w.error));
    }
}

// The templates the level being played places, itself included; empty between levels.
std::set<std::string> ContentWatch::PlayedLevelFiles() const {
    std::set<std::string> files;
    const game::LevelManager* levels = game::LevelManager::In(engine_.world());
    if (!levels) return files;
    const std::string level = fmt::format("Levels/Level{:02d}.template.json", levels->levelToPlay);
    files.insert(level);
    PlacedTemplates(staging_, level, files);
    return files;
}

// The loading screen is how the game (re)starts a level: it reloads the level scene from the files.
void ContentWatch::RestartLevelIfPlaying(const std::vector<std::string>& changed) {
    const std::set<std::string> played = PlayedLevelFiles();
    // A file under Levels/ restarts even when it belongs to another level; the played set adds the
    // templates kept elsewhere.
    const auto restarts = [&](const std::string& f) { return InLevelScene(f) || played.count(f) > 0; };
    if (std::none_of(changed.begin(), changed.end(), restarts)) return;
    platform::World::Stepping guard(engine_.world());
    platform::GameObject* loading = engine_.world().FindObject("/Canvas/LoadingPanel");
    if (!loading || loading->activeSelf()) return;
    spdlog::info("watch: restarting the level from its first station");
    loading->SetActive(true);
}

// A red strip across the top of the screen holding the message; hidden when the text is empty.
void ContentWatch::Show(const std::string& text) {
    message_ = text;
    platform::World::Stepping guard(engine_.world());
    if (!label_) {
        if (text.empty()) return;
        platform::GameObject* canvas = engine_.world().FindObject("/Canvas");
        if (!canvas) return;
        platform::GameObject* strip = engine_.world().CreateObject("ContentError", canvas);
        auto* rect = strip->AddComponent<platform::RectTransform>();
        rect->layout = {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 150}};
        strip->AddComponent<platform::BoxShape>()->color = {0.75f, 0.1f, 0.1f, 0.9f};
        platform::GameObject* textObject = engine_.world().CreateObject("Text", strip);
        auto* textRect = textObject->AddComponent<platform::RectTransform>();
        textRect->layout = platform::RectLayout::Stretch();
        // Makes the text area 24 narrower and 16 lower than the strip, 134 of its 150 in height.
        textRect->layout.sizeDelta = {-24, -16};
        auto* label = textObject->AddComponent<platform::TextLabel>();
        label->fontSize = 18;
        label->wrap = true;
        label->align = platform::TextLabel::Align::Left;
        label_ = label;
    }
    label_->SetText(text);
    // Switching the strip, the label's parent, hides the background along with the text.
    if (platform::GameObject* strip = label_->gameObject().parent()) strip->SetActive(!text.empty());
}

}  // namespace app
