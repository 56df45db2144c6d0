// Captures what the default logger writes while the object lives, so a test can read log lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace testing_support {

class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        sink_->set_pattern("%l %v");
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const { return sink_->last_formatted(); }
    bool Contains(const std::string& text) const {
        for (const auto& l : Lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // How many lines read exactly `line` ("info ==== Show"), the line end left aside.
    int CountExact(const std::string& line) const {
        int n = 0;
        for (std::string l : Lines()) {
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
            n += l == line;
        }
        return n;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace testing_support
