#include "platform/files/FolderLock.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::files {

namespace {

// Open-file-description locks conflict with any other open of the file, in this process too, as flock
// does; where the system has none (EINVAL), classic ones.
int Fcntl(int fd, int ofdCmd, int classicCmd, struct flock& lk) {
    if (::fcntl(fd, ofdCmd, &lk) == 0) return 0;
    if (errno != EINVAL) return errno;
    return ::fcntl(fd, classicCmd, &lk) == 0 ? 0 : errno;
}

struct flock FirstByte(short type) {
    struct flock lk {};
    lk.l_type = type;
    lk.l_whence = SEEK_SET;
    lk.l_len = 1;
    return lk;
}

// The file is open read-only, so that a disk can still be remounted read-only under a running game;
// that allows only shared locks. Each holder announces itself with one and then looks for another:
// of two that announce at once, at least one sees the other, so two never both hold the folder. Both
// may back off; a few tries a little apart settle that. False when another holds it.
bool ClaimAlone(int fd, int& err) {
    for (int attempt = 0;; ++attempt) {
        struct flock mine = FirstByte(F_RDLCK);
        if ((err = Fcntl(fd, F_OFD_SETLK, F_SETLK, mine)) != 0) return false;
        struct flock other = FirstByte(F_WRLCK);
        if ((err = Fcntl(fd, F_OFD_GETLK, F_GETLK, other)) != 0) return false;
        if (other.l_type == F_UNLCK) return true;
        struct flock off = FirstByte(F_UNLCK);
        Fcntl(fd, F_OFD_SETLK, F_SETLK, off);
        err = EAGAIN;
        if (attempt == 3) return false;
        ::usleep(static_cast<useconds_t>(2000 + (::getpid() * 7919 + attempt * 104729) % 15000));
    }
}

}  // namespace

FolderLock::FolderLock(std::string dir) : dir_(std::move(dir)) {
    Take();
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::Status FolderLock::TryAgain() {
    if (status_ != Status::Held) Take();
    return status_;
}

void FolderLock::Take() {
    if (dir_.empty()) {
        status_ = Status::Failed;
        error_ = ENOENT;
        return;
    }
    const std::string path = dir_ + "/" + kFileName;
    // No link followed out of the folder, no wait on a FIFO planted under the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error_ = errno;
        status_ =
            (error_ == EROFS || error_ == EACCES || error_ == EPERM) ? Status::Unwritable : Status::Failed;
        return;
    }
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        error_ = statted ? EINVAL : errno;
        ::close(fd);
        status_ = Status::Failed;
        return;
    }
    if (int err = 0; !ClaimAlone(fd, err)) {
        error_ = err;
        ::close(fd);
        status_ = err == EAGAIN ? Status::InUse : Status::Failed;
        return;
    }
    fd_ = fd;
    error_ = 0;
    status_ = Status::Held;
}

}  // namespace platform::files
