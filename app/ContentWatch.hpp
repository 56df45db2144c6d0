// Live content reload: the engine reads a private staging copy of the watched content folder; when a
// file under the watched folder changes, a candidate copy is validated with the same checks as
// `rangeline validate`, and only a clean one is copied into the staging folder. The scene loader reads
// files afresh at every load (its parse cache compares the text), so the next level start uses the new
// content; a change to a level file, or to a template the level being played places, restarts that
// level at once, from its first station.
// A broken change leaves the staging folder as it was and puts the validator's message on screen.
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Ref.hpp"

namespace platform {
class Engine;
class GameObject;
class TextLabel;
}  // namespace platform

namespace app {

struct WatchResult {
    std::vector<std::string> changed;  // relative paths, sorted
    std::vector<std::string> errors;   // validator messages; empty when the change was taken
};

class ContentWatch {
public:
    // `watched` is the designer's folder, `staging` the folder the engine reads (a copy of `watched`).
    ContentWatch(platform::Engine& engine, std::string watched, std::string staging);

    // Looks for changes every `interval` seconds of game time; call once per frame.
    void Poll(double interval = 0.5);
    // Looks now: validates and takes, or refuses, what changed since the last look.
    WatchResult Check();
    const std::string& message() const { return message_; }

private:
    using Stamps = std::map<std::string, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;
    Stamps Scan(const std::string& dir) const;
    std::vector<std::string> Validate(const std::string& dir) const;
    void Take(const std::vector<std::string>& changed);
    void RestartLevelIfPlaying(const std::vector<std::string>& changed);
    std::set<std::string> PlayedLevelFiles() const;
    void Show(const std::string& text);

    platform::Engine& engine_;
    std::string watched_, staging_;
    Stamps stamps_;
    double lastPoll_ = 0;
    std::string message_;
    platform::Ref<platform::TextLabel> label_;
};

}  // namespace app
