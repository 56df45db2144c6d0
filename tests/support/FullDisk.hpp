// While alive, every file this process writes stops at a few bytes, as on a full disk: write() fails
// with EFBIG (SIGXFSZ is ignored meanwhile). The limit is the whole process's, the writer thread's too.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace testing_support {

class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        ok_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        struct rlimit full = old_;
        full.rlim_cur = bytes;
        ok_ = ok_ && setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool ok() const { return ok_; }

private:
    struct rlimit old_ {};
    sighandler_t oldHandler_ = SIG_DFL;
    bool ok_ = false;
};

}  // namespace testing_support
