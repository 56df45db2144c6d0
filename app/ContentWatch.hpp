// Live content reload: the engine reads a private staging copy of the watched content folder; when a
// content file under the watched folder changes, each changed file is read once (regular files only,
// size-capped, never blocking), those bytes are put into a candidate copy that is validated with the
// same checks as `rangeline validate`, and only then are the same bytes installed into the staging
// folder, each file replaced whole. A folder that vanished or holds no content file is a broken change.
// Between looks, the folder is watched through FolderChanges, so a quiet folder costs nothing. The scene
// loader reads files afresh at every load (its parse cache compares the text), so the next level start uses
// the new content; a change to a level file, or to a template the level being played places, restarts that
// level at once, from its first station.
// A broken change leaves the staging folder as it was and puts the validator's message on screen.
// Main thread only.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/FolderChanges.hpp"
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

    // A content file larger than this is refused.
    static constexpr std::uint64_t kMaxFileBytes = 16u << 20;

    // Looks for changes every `interval` seconds of game time, when the folder says it may have
    // changed; call once per frame.
    void Poll(double interval = 0.5);
    // Looks now: validates and takes, or refuses, what differs from the content taken last.
    WatchResult Check();
    const std::string& message() const { return message_; }

private:
    struct Stamp {
        std::int64_t mtimeNs = 0;
        std::uint64_t size = 0;
        bool regular = true;
        auto operator<=>(const Stamp&) const = default;
    };
    // Content files by relative path; nullopt when the folder is not there.
    using Stamps = std::map<std::string, Stamp>;
    static std::optional<Stamps> Scan(const std::string& dir);
    // The bytes of each changed file that is still there; a deleted one maps to nullopt.
    using Changes = std::map<std::string, std::optional<std::string>>;
    std::vector<std::string> Read(const std::vector<std::string>& changed, Changes& out) const;
    std::vector<std::string> ValidateWith(const Changes& changes) const;
    static std::vector<std::string> Validate(const std::string& dir);
    void Install(const Changes& changes);
    void Refuse(const std::vector<std::string>& errors);
    void RestartLevelIfPlaying(const std::vector<std::string>& changed);
    std::set<std::string> PlayedLevelFiles() const;
    void Show(const std::string& text);

    platform::Engine& engine_;
    std::string watched_, staging_;
    FolderChanges changes_;
    // The files the staging folder holds, as they were when taken; and the folder at the last look.
    Stamps taken_;
    std::optional<Stamps> seen_;
    double lastPoll_ = 0;
    std::string message_;
    platform::Ref<platform::TextLabel> label_;
};

}  // namespace app
