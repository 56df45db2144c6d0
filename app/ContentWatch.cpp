/*
 * Notices edits under the watched folder by comparing file stamps with those of the last look,
 * then either stages the edits or reports why not. Poll paces Check by world time; Check scans,
 * lists the differences and validates the folder, and there the path splits: problems go to the
 * log and, through Show, onto the screen, while a valid folder goes through Take into staging. The
 * restart comes last because PlayedLevelFiles and the level load read the staging folder, which
 * must hold the new files by then. stamps_ carries the state between looks.
 */
#include "app/ContentWatch.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/SceneCheck.hpp"
#include "game/flow/LevelManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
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
    : engine_(engine), watched_(std::move(watched)), staging_(std::move(staging)) {
    stamps_ = Scan(watched_);
}

ContentWatch::Stamps ContentWatch::Scan(const std::string& dir) const {
    Stamps stamps;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        if (!e.is_regular_file(ec)) continue;
        // The relative key fits both folders, and the size catches a rewrite that left the
        // timestamp equal but changed the length.
        stamps[fs::relative(e.path(), dir, ec).generic_string()] = {e.last_write_time(ec), e.file_size(ec)};
    }
    return stamps;
}

// The checks `rangeline validate` runs, over every scene file of `dir`.
std::vector<std::string> ContentWatch::Validate(const std::string& dir) const {
    std::vector<std::string> out;
    std::error_code ec;
    std::vector<std::string> scenes;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file(ec) && e.path().string().ends_with(".scene.json"))
            scenes.push_back(e.path().string());
    // Directory order is unspecified; sorting keeps the first error, the one Show displays, the
    // same from run to run.
    std::sort(scenes.begin(), scenes.end());
    for (const std::string& file : scenes) {
        // Unchanged scenes are checked too, since an edited template can break a scene that places
        // it.
        const auto errors = CheckSceneFile(file, dir);
        for (const auto& e : errors) out.push_back(e.ToString());
    }
    return out;
}

void ContentWatch::Poll(double interval) {
    const double now = engine_.world().time().time;
    // lastPoll_ starts at 0, so the first look comes at 0.5 s with the default interval, and one
    // long frame causes a single look, not several to catch up.
    if (now - lastPoll_ < interval) return;
    lastPoll_ = now;
    Check();
}

WatchResult ContentWatch::Check() {
    WatchResult result;
    Stamps now = Scan(watched_);
    for (const auto& [file, stamp] : now)
        if (auto it = stamps_.find(file); it == stamps_.end() || it->second != stamp)
            result.changed.push_back(file);
    // Deleted files are missing from the new scan, so they need this second pass over the old
    // stamps; no name can turn up in both passes.
    for (const auto& [file, stamp] : stamps_)
        if (!now.contains(file)) result.changed.push_back(file);
    std::sort(result.changed.begin(), result.changed.end());
    if (result.changed.empty()) return result;
    stamps_ = std::move(now);
    result.errors = Validate(watched_);
    if (!result.errors.empty()) {
        spdlog::error("watch: {} problem(s); the game keeps the content it has", result.errors.size());
        for (const auto& e : result.errors) spdlog::error("content: {}", e);
        std::string text = "Content not reloaded: " + result.errors.front();
        if (result.errors.size() > 1) text += " (and " + std::to_string(result.errors.size() - 1) + " more)";
        Show(text);
        return result;
    }
    Take(result.changed);
    Show({});
    for (const auto& f : result.changed) spdlog::info("watch: reloaded {}", f);
    RestartLevelIfPlaying(result.changed);
    return result;
}

void ContentWatch::Take(const std::vector<std::string>& changed) {
    std::error_code ec;
    for (const std::string& file : changed) {
        const fs::path from = fs::path(watched_) / file, to = fs::path(staging_) / file;
        // Gone from the watched folder means deleted, so the staged copy goes too.
        if (!fs::exists(from, ec)) {
            fs::remove(to, ec);
            continue;
        }
        // A new file may sit in a folder that staging lacks, and copy_file does not create it.
        fs::create_directories(to.parent_path(), ec);
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) spdlog::error("watch: cannot copy {} into the staging folder: {}", file, ec.message());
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
