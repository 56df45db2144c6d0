// An advisory lock on a folder, so a second program on the same folder learns it is in use and keeps
// off it. The lock is an open-file-description lock (fcntl) on a small empty file in the folder, kept
// open while held and never removed, so it ends with the holder however it ends. Taking it may wait a
// few milliseconds when another holds it or takes it at the same moment. Portable: no flock, so the
// browser build (one program per page, where the lock is always granted) uses it too. Includes no other
// room; the holder calls it from one thread at a time.
#pragma once

#include <cstdint>
#include <string>

namespace platform::files {

class FolderLock {
public:
    static constexpr const char* kFileName = ".lock";

    enum class Status : std::uint8_t {
        Held,
        InUse,       // another holder has it
        Unwritable,  // the folder refuses writes, so the lock file cannot be made: nobody can write
                     // there now; TryAgain once it may take writes
        Failed,      // the folder is missing or the lock file is no regular file
    };

    // Tries at once; never waits.
    explicit FolderLock(std::string dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Status status() const { return status_; }
    // The errno behind InUse, Unwritable or Failed.
    int error() const { return error_; }
    // Tries again unless held; the new status.
    Status TryAgain();

private:
    void Take();

    std::string dir_;
    int fd_ = -1;
    Status status_ = Status::Failed;
    int error_ = 0;
};

}  // namespace platform::files
