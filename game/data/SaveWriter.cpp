// The save writer thread and the data folder's lock.
#include "game/data/SaveWriter.hpp"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/file.h>
#include <unistd.h>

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

SaveWriter::SaveWriter(std::string dataDir) : dataDir_(std::move(dataDir)) {
    TakeLock();
    if (HasFolder()) thread_ = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
    {
        std::unique_lock lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (lockFd_ >= 0) ::close(lockFd_);
}

// The lock is on the folder itself, so no extra file is left behind and it ends with the process.
void SaveWriter::TakeLock() {
    if (dataDir_.empty()) return;
    const int fd = ::open(dataDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        folderProblem_ = ProblemFor(errno);
        spdlog::error("save: cannot open the data folder {}: {}; progress is not written", dataDir_,
                      std::strerror(errno));
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        folderProblem_ = errno == EWOULDBLOCK ? SaveProblem::FolderInUse : ProblemFor(errno);
        spdlog::error(
            "save: the data folder {} is in use by another running game; this one plays without saving",
            dataDir_);
        ::close(fd);
        return;
    }
    lockFd_ = fd;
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
    wake_.notify_one();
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
    wake_.notify_one();
}

void SaveWriter::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

// Drains what is queued before it stops, so quitting never loses the last record.
void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return (pending_ && !held_) || stop_; });
        if (!pending_) break;
        std::vector<std::uint8_t> bytes = std::move(*pending_);
        const std::uint64_t ticket = pendingTicket_;
        pending_.reset();
        busy_ = true;
        lock.unlock();
        const int err = SaveLoad::SaveBytes(bytes, dataDir_);
        lastWrite_.store(ProblemFor(err));
        finished_.store(ticket);
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace game
