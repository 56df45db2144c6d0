// Appends one JSON object per line to a file (analytics services write their events this way so a
// person can read or plot them). Safe to call from several threads.
#pragma once

#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class JsonLinesSink {
public:
    explicit JsonLinesSink(std::string path) : path_(std::move(path)) {}
    // Adds "time" (seconds since the epoch) and "event" to `fields`; false when the file cannot be written.
    bool Append(const std::string& event, nlohmann::json fields);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::mutex mutex_;
};

}  // namespace platform
