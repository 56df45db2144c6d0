// Writes encoded save records off the frame: a worker per data folder (its own thread on the desktop; on
// the web, which has no threads, inside Submit) takes the newest queued record, writes it through
// SaveLoad and reports how the last write went. Also holds the advisory lock on the
// folder, so a second game on the same folder learns it is in use and never writes. Any thread may call.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Worker.hpp"
#include "platform/files/FileWrite.hpp"
#include "platform/files/FolderLock.hpp"

namespace game {

// Why progress cannot be kept, as the player is told.
enum class SaveProblem : std::uint8_t {
    None,
    DiskFull,     // no space or quota left
    ReadOnly,     // the folder or disk refuses writes
    WriteFailed,  // any other failed write
    FolderInUse,  // another running game holds the folder
    FileRefused,  // data.dat could not be read nor moved aside; this run keeps it and plays from memory
};

// The problem a failed write's errno stands for.
SaveProblem ProblemFor(int err);

class SaveWriter {
public:
    // Takes the folder's lock; without it (or without a folder) the writer never writes. Scratch only
    // for a folder the run made for itself (see platform/files/FileWrite.hpp).
    explicit SaveWriter(std::string dataDir,
                        platform::files::Durability durability = platform::files::Durability::Lasting);
    // Waits for the queued record to be written.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Held, or the folder takes no writes now (so nobody else writes there either).
    bool HasFolder() const { return hasFolder_; }
    // Why the folder could not be taken (in use, or not openable); None when it was.
    SaveProblem FolderProblem() const { return folderProblem_; }
    // After this no record is written in this run (the file must not be written over).
    void Disable() { enabled_.store(false); }
    bool Enabled() const { return enabled_.load() && HasFolder(); }

    // Queues `bytes` for writing; a record still waiting is replaced by this newer one. Returns at once
    // (on the web, once written) with the record's ticket (0 when nothing was queued).
    std::uint64_t Submit(std::vector<std::uint8_t> bytes);
    // The ticket of the newest record handed over so far (0: none).
    std::uint64_t LastTicket() const { return submitted_.load(); }
    // Whether the write of `ticket`, or of a newer record that replaced it, has ended (on disk, or
    // failed: LastWrite says which). Never blocks, so the frame can ask every step.
    bool Finished(std::uint64_t ticket) const { return finished_.load() >= ticket; }
    // Blocks until every submitted record has been written (or has failed).
    void Drain();
    // Blocks until Finished(ticket), or `timeout` passes; whether it finished.
    bool WaitFor(std::uint64_t ticket, std::chrono::milliseconds timeout);

    // For tests and benches: while held, the writer takes no record, as if the disk were slow.
    // Release lets it go on; a writer that goes away writes what it holds regardless.
    void Hold();
    void Release();

    // How the last finished write went: None after a success, else the problem.
    SaveProblem LastWrite() const { return lastWrite_.load(); }

private:
    void WriteQueued();
    void TakeLock();
    bool StillHasFolder();

    std::string dataDir_;
    platform::files::Durability durability_;
    std::optional<platform::files::FolderLock> lock_;
    bool hasFolder_ = false;
    SaveProblem folderProblem_ = SaveProblem::None;
    std::atomic<bool> enabled_{true};
    std::atomic<SaveProblem> lastWrite_{SaveProblem::None};

    std::mutex mutex_;
    std::condition_variable idle_;
    std::optional<std::vector<std::uint8_t>> pending_;
    std::uint64_t pendingTicket_ = 0;
    std::atomic<std::uint64_t> submitted_{0};
    std::atomic<std::uint64_t> finished_{0};
    bool held_ = false;
    bool busy_ = false;
    // Last, so it finishes its jobs before the members they use go.
    platform::Worker worker_;
};

}  // namespace game
