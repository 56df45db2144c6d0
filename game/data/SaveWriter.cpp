// The save writer's jobs and the data folder's lock.
#include "game/data/SaveWriter.hpp"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>

#include "game/data/SaveLoad.hpp"

namespace game {

SaveProblem ProblemFor(int err) {
    switch (err) {
        case 0:
            return SaveProblem::None;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return SaveProblem::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
            return SaveProblem::ReadOnly;
        default:
            return SaveProblem::WriteFailed;
    }
}

SaveWriter::SaveWriter(std::string dataDir, platform::files::Durability durability)
    : dataDir_(std::move(dataDir)), durability_(durability) {
    TakeLock();
}

// Writes what is queued, held or not, so quitting never loses the last record.
SaveWriter::~SaveWriter() {
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        held_ = false;
        queued = pending_.has_value();
    }
    if (queued) worker_.Post([this] { WriteQueued(); });
    worker_.Drain();
}

void SaveWriter::TakeLock() {
    using Status = platform::files::FolderLock::Status;
    if (dataDir_.empty()) return;
    lock_.emplace(dataDir_);
    switch (lock_->status()) {
        case Status::Held:
        case Status::Unwritable:  // every write will fail and say so; the lock is taken once it can be
            hasFolder_ = true;
            return;
        case Status::InUse:
            folderProblem_ = SaveProblem::FolderInUse;
            spdlog::error(
                "save: the data folder {} is in use by another running game; this one plays without saving",
                dataDir_);
            return;
        case Status::Failed:
            folderProblem_ = ProblemFor(lock_->error());
            spdlog::error("save: cannot lock the data folder {}: {}; progress is not written", dataDir_,
                          std::strerror(lock_->error()));
            return;
    }
}

// A folder that took no writes at the start is locked before its first write that may succeed; should
// another game have it by then, this one stops writing.
bool SaveWriter::StillHasFolder() {
    using Status = platform::files::FolderLock::Status;
    if (lock_->status() != Status::Unwritable || lock_->TryAgain() != Status::InUse) return true;
    spdlog::error("save: the data folder {} was taken by another running game; this one stops saving",
                  dataDir_);
    enabled_.store(false);
    return false;
}

std::uint64_t SaveWriter::Submit(std::vector<std::uint8_t> bytes) {
    if (!Enabled()) return 0;
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(bytes);
        ticket = submitted_.load() + 1;
        pendingTicket_ = ticket;
        submitted_.store(ticket);
    }
    worker_.Post([this] { WriteQueued(); });
    return ticket;
}

bool SaveWriter::WaitFor(std::uint64_t ticket, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [&] { return Finished(ticket); });
}

void SaveWriter::Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void SaveWriter::Release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    worker_.Post([this] { WriteQueued(); });
}

void SaveWriter::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

// One job per submit or release; a job finds the newest record (or none: an earlier job wrote it).
void SaveWriter::WriteQueued() {
    std::unique_lock lock(mutex_);
    while (pending_ && !held_) {
        std::vector<std::uint8_t> bytes = std::move(*pending_);
        const std::uint64_t ticket = pendingTicket_;
        pending_.reset();
        busy_ = true;
        lock.unlock();
        if (StillHasFolder())
            lastWrite_.store(ProblemFor(SaveLoad::SaveBytes(bytes, dataDir_, durability_)));
        else
            lastWrite_.store(SaveProblem::FolderInUse);
        finished_.store(ticket);
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

}  // namespace game
