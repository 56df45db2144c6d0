// The three local analytics services: progression events, a general event logger with an
// asynchronous dependency check, and the standard events. Each appends JSON lines to its own file
// under <data dir>/analytics/.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Worker.hpp"
#include "platform/services/JsonLinesSink.hpp"

namespace platform {

// Progression events: a status and a progression name.
class ProgressionService {
public:
    enum class Status { Start, Complete, Fail };
    explicit ProgressionService(const std::string& analyticsDir);
    void Initialize();
    void Send(Status status, const std::string& progression);

private:
    JsonLinesSink sink_;
    bool initialized_ = false;
};

// Named events with one named parameter, usable once the dependency check passed and collection is on.
class EventLogger {
public:
    enum class DependencyStatus { Available, UnavailableNotWritable, UnavailableForced };
    static const char* StatusName(DependencyStatus s);
    static constexpr const char* kName = "EventLogger";

    EventLogger(const std::string& analyticsDir, bool forceFailure);
    ~EventLogger();  // waits for a running check
    EventLogger(const EventLogger&) = delete;
    EventLogger& operator=(const EventLogger&) = delete;

    // Runs the check on the logger's worker; `done` is called there (on the web, before this returns).
    void CheckDependenciesAsync(std::function<void(DependencyStatus)> done);
    // Blocks until a started check has reported (tests and shutdown).
    void WaitForCheck();
    void SetCollectionEnabled(bool on) { collecting_.store(on); }
    void LogEvent(const std::string& name, const std::string& parameter, int value);
    void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);

private:
    std::string dir_;
    bool forceFailure_;
    JsonLinesSink sink_;
    std::atomic<bool> collecting_{false};
    // Last, so a running check ends before the members it uses go.
    Worker worker_;
};

// The engine's standard events; no set-up needed.
class StandardEvents {
public:
    explicit StandardEvents(const std::string& analyticsDir);
    void LevelStart(int levelIndex);
    void LevelFail(int levelIndex);
    void ItemAcquired(const std::string& acquisitionType, const std::string& context, int amount,
                      const std::string& itemId, const std::string& itemType, const std::string& level,
                      const std::string& transactionId);
    void AchievementUnlocked(const std::string& achievementId);

private:
    JsonLinesSink sink_;
};

// <data dir>/analytics, created when missing.
std::string AnalyticsDir(const std::string& dataDir);

}  // namespace platform
