// A folder that really refuses writes, for root too (root ignores permission bits): a child process
// enters a mount namespace of its own, binds the folder onto itself and remounts that bind read-only,
// so every write below it fails with EROFS while the rest of the system, and the parent, see nothing.
// Without the privilege for a mount namespace it takes a user namespace of its own first; a non-root
// user where neither is allowed gets permission bits instead (EACCES). The body runs in the child with
// the GoogleTest assertions; the parent learns whether they held, or why the folder could not be had.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "tests/support/PlatformNeeds.hpp"

namespace testing_support {

class ReadOnlyFolder {
public:
    // Read-only (true) or writable again (false); false when the switch failed.
    bool SetReadOnly(bool readOnly) const {
        if (!mounted_) return ::chmod(dir_.c_str(), readOnly ? 0555 : 0755) == 0;
        // Never mounted on the web build, where mount() does not even link.
        if constexpr (kWebBuild) {
            return false;
        } else {
            struct statvfs st {};
            if (::statvfs(dir_.c_str(), &st) != 0) return false;
            // A remount inside a user namespace must keep the flags the outer mount locked.
            unsigned long flags = MS_REMOUNT | MS_BIND | (readOnly ? MS_RDONLY : 0);
            if (st.f_flag & ST_NOSUID) flags |= MS_NOSUID;
            if (st.f_flag & ST_NODEV) flags |= MS_NODEV;
            if (st.f_flag & ST_NOEXEC) flags |= MS_NOEXEC;
            if (st.f_flag & ST_NOATIME) flags |= MS_NOATIME;
            if (st.f_flag & ST_NODIRATIME) flags |= MS_NODIRATIME;
            if (st.f_flag & ST_RELATIME) flags |= MS_RELATIME;
            return ::mount(nullptr, dir_.c_str(), nullptr, flags, nullptr) == 0;
        }
    }
    const std::string& dir() const { return dir_; }

    struct Outcome {
        bool ran = false;     // the body ran on a read-only folder
        bool passed = false;  // and every assertion in it held
        std::string whyNot;   // when it did not run: what was missing
    };

    // Forks; in the child makes `dir` read-only, runs `body` and exits with its verdict (its failures are
    // printed there). The parent's view of `dir` is never changed.
    static Outcome Run(const std::string& dir, const std::function<void(const ReadOnlyFolder&)>& body) {
        if (const char* why = Lacks(Need::Fork)) return {.whyNot = why};
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return {.whyNot = std::string("pipe: ") + std::strerror(errno)};
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0) return {.whyNot = std::string("fork: ") + std::strerror(errno)};
        if (child == 0) {
            ::close(pipeFds[0]);
            ::alarm(240);  // a hang fails the test instead of stalling the suite
            ReadOnlyFolder folder(dir);
            const std::string why = folder.Enter();
            if (!why.empty() || !folder.SetReadOnly(true)) {
                const std::string text = why.empty() ? "cannot make " + dir + " read-only" : why;
                (void)!::write(pipeFds[1], text.data(), text.size());
                std::fflush(nullptr);
                ::_exit(kUnavailable);
            }
            body(folder);
            folder.SetReadOnly(false);  // permission bits would outlive the child
            std::fflush(nullptr);
            ::_exit(testing::Test::HasFailure() ? 1 : 0);
        }
        ::close(pipeFds[1]);
        std::string why;
        char buf[256];
        for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
            why.append(buf, static_cast<size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        if (::waitpid(child, &status, 0) != child) return {.whyNot = "lost the child"};
        if (WIFEXITED(status) && WEXITSTATUS(status) == kUnavailable) return {.whyNot = why};
        if (WIFSIGNALED(status))
            ADD_FAILURE() << "the child on the read-only folder died of signal " << WTERMSIG(status);
        return {.ran = true, .passed = WIFEXITED(status) && WEXITSTATUS(status) == 0, .whyNot = {}};
    }

private:
    static constexpr int kUnavailable = 77;

    explicit ReadOnlyFolder(std::string dir) : dir_(std::move(dir)) {}

    // Empty once the folder is its own mount (or, for a non-root user, once permission bits will do).
    std::string Enter() {
        // No namespaces on the web build, where unshare() and mount() do not even link.
        if constexpr (kWebBuild) {
            return Lacks(Need::Fork);
        } else {
            if (::unshare(CLONE_NEWNS) != 0) {
                const uid_t uid = ::geteuid();
                const gid_t gid = ::getegid();
                if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                    if (uid != 0) return {};  // permission bits bind a non-root user
                    return std::string("no mount namespace for root here (") + std::strerror(errno) + ")";
                }
                if (!WriteProc("/proc/self/setgroups", "deny") ||
                    !WriteProc("/proc/self/uid_map",
                               std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
                    !WriteProc("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
                    return std::string("cannot map the user namespace: ") + std::strerror(errno);
            }
            // Private first, so the bind never shows in the namespace the test runs in.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("cannot make the mounts private: ") + std::strerror(errno);
            if (::mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return "cannot bind " + dir_ + ": " + std::strerror(errno);
            mounted_ = true;
            return {};
        }
    }

    static bool WriteProc(const char* path, const std::string& text) {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        return ok;
    }

    std::string dir_;
    bool mounted_ = false;
};

}  // namespace testing_support
