/*
 * Records game events as JSON lines, with one sink and file per service. Progression and standard
 * events go straight to their sinks, while the event logger drops events until collection is
 * switched on. Its dependency check runs on a worker and only reports a status through the
 * callback; turning collection on is left to the caller. The results of the sinks' appends are
 * ignored, so a failed write loses the event without disturbing the game.
 */
#include "platform/services/AnalyticsServices.hpp"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace platform {

std::string AnalyticsDir(const std::string& dataDir) {
    const std::string dir = dataDir + "/analytics";
    std::error_code ec;
    // A failure here is not reported: the path is returned all the same, and later appends to
    // files in a missing folder fail.
    std::filesystem::create_directories(dir, ec);
    // The sinks never write through it (they open the folder without following it); say why once.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(dir, ec)))
        spdlog::warn("analytics: {} is a link, not a folder of the data folder; no analytics are written",
                     dir);
    return dir;
}

// --- progression ----------------------------------------------------------------------------

ProgressionService::ProgressionService(const std::string& analyticsDir)
    : sink_(analyticsDir + "/progression.jsonl") {}

void ProgressionService::Initialize() {
    // Only sets a flag that Send copies into each line; events sent before this are still written,
    // marked as not initialized.
    initialized_ = true;
}

void ProgressionService::Send(Status status, const std::string& progression) {
    // Indexed by the value of Status, so the names must keep the order of that enum.
    static const char* kNames[] = {"Start", "Complete", "Fail"};
    sink_.Append("progression", {{"status", kNames[static_cast<int>(status)]},
                                 {"progression", progression},
                                 {"initialized", initialized_}});
}

// --- general event logger ---------------------------------------------------------------------

const char* EventLogger::StatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableNotWritable:
            return "UnavailableNotWritable";
        case DependencyStatus::UnavailableForced:
            return "UnavailableForced";
    }
    // Reached only for a value outside the enum.
    return "Unknown";
}

EventLogger::EventLogger(const std::string& analyticsDir, bool forceFailure)
    : dir_(analyticsDir), forceFailure_(forceFailure), sink_(analyticsDir + "/events.jsonl") {}

EventLogger::~EventLogger() {
    // Drains the worker while the whole object is still alive, since the check reads dir_ and
    // forceFailure_ through `this`.
    WaitForCheck();
}

void EventLogger::CheckDependenciesAsync(std::function<void(DependencyStatus)> done) {
    worker_.Post([this, done = std::move(done)] {
        DependencyStatus status = DependencyStatus::Available;
        // A forced failure reports its own status without touching the disk.
        if (forceFailure_) {
            status = DependencyStatus::UnavailableForced;
        } else {
            // The logger depends on its directory being writable. The probe is a new file of its own
            // (created exclusively), so it never truncates or follows anything planted in the folder.
            std::string probe = dir_ + "/.check.XXXXXX";
            // lstat describes the link itself, where stat would describe its target and let a
            // linked folder pass as a directory.
            struct stat st {};
            // A link standing as the folder is no folder the logger may write to.
            const int fd = ::lstat(dir_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)
                               ? ::mkostemp(probe.data(), O_CLOEXEC)
                               : -1;
            // A missing folder, a link in its place and a failed creation all end up here as -1.
            // On success mkostemp has replaced the X's in `probe` with the real name, which is
            // what unlink needs to remove the file again.
            if (fd < 0) {
                status = DependencyStatus::UnavailableNotWritable;
            } else {
                ::close(fd);
                ::unlink(probe.c_str());
            }
        }
        // Called exactly once per check, whatever the outcome, and on the worker's thread where
        // there is one, so the callback must guard any state it shares with other threads.
        done(status);
    });
}

void EventLogger::WaitForCheck() {
    worker_.Drain();
}

void EventLogger::LogEvent(const std::string& name, const std::string& parameter, int value) {
    // Collection starts off, so earlier events are dropped, not queued. The flag is atomic because
    // it may be switched from another thread, for instance by the check's callback.
    if (collecting_.load()) sink_.Append(name, {{"parameter", parameter}, {"value", value}});
}

void EventLogger::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    if (collecting_.load()) sink_.Append(name, {{"parameter", parameter}, {"value", value}});
}

// --- standard events --------------------------------------------------------------------------

StandardEvents::StandardEvents(const std::string& analyticsDir) : sink_(analyticsDir + "/standard.jsonl") {}

// Unlike the event logger, these events pass no collection switch and are written from the start.
void StandardEvents::LevelStart(int levelIndex) {
    sink_.Append("level_start", {{"level_index", levelIndex}});
}

void StandardEvents::LevelFail(int levelIndex) {
    sink_.Append("level_fail", {{"level_index", levelIndex}});
}

void StandardEvents::ItemAcquired(const std::string& acquisitionType, const std::string& context, int amount,
                                  const std::string& itemId, const std::string& itemType,
                                  const std::string& level, const std::string& transactionId) {
    // An empty transaction id is written as JSON null, so the key is present in every line and "no
    // transaction" differs from an id.
    sink_.Append("item_acquired",
                 {{"acquisition_type", acquisitionType},
                  {"transaction_context", context},
                  {"amount", amount},
                  {"item_id", itemId},
                  {"item_type", itemType},
                  {"level", level},
                  {"transaction_id",
                   transactionId.empty() ? nlohmann::json(nullptr) : nlohmann::json(transactionId)}});
}

void StandardEvents::AchievementUnlocked(const std::string& achievementId) {
    sink_.Append("achievement_unlocked", {{"achievement_id", achievementId}});
}

}  // namespace platform
