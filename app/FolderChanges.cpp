/*
 * Turns inotify's event queue into a single yes or no. Arming opens a descriptor and watches the
 * root and its real subfolders one by one, since inotify does not watch recursively. Each Changed
 * call then drains the queue, and arms again when folders came or went. Without inotify the answer
 * is a constant true.
 */
#include "app/FolderChanges.hpp"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#if defined(__linux__)
#include <sys/inotify.h>
#define RL_HAS_INOTIFY 1
#endif

namespace app {

namespace fs = std::filesystem;

FolderChanges::FolderChanges(std::string dir) : dir_(std::move(dir)) {
    Arm();
}

FolderChanges::~FolderChanges() {
    if (fd_ >= 0) ::close(fd_);
}

#if RL_HAS_INOTIFY

namespace {

constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

// A fresh descriptor each time, so watches on a folder that went away never linger.
void FolderChanges::Arm() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    armed_ = false;
    if (fd_ < 0) return;
    rootWatch_ = ::inotify_add_watch(fd_, dir_.c_str(), kMask);
    // With the root missing, armed_ stays false, so the next Changed call tries again.
    if (rootWatch_ < 0) return;
    std::error_code ec;
    // Symlinked folders are neither watched nor descended into, so a link cycle cannot trap the
    // walk.
    for (auto it = fs::recursive_directory_iterator(dir_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) WatchTree(it->path().string());
    armed_ = true;
}

void FolderChanges::WatchTree(const std::string& dir) {
    if (::inotify_add_watch(fd_, dir.c_str(), kMask) < 0) armed_ = false;
}

// Drains the queued events; true when one of them counts.
bool FolderChanges::ReadEvents() {
    alignas(inotify_event) char buffer[16384];
    bool changed = false;
    for (;;) {
        // The descriptor is non-blocking, so an empty queue makes read fail and ends the loop
        // instead of stalling the caller.
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in length: a 16-byte header with a name padded to 16 bytes moves at by
            // 32.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            // An overflowed queue has dropped events, and any of them could have concerned a
            // content file.
            if (e->mask & IN_Q_OVERFLOW) {
                changed = true;
                continue;
            }
            if (e->wd == rootWatch_ && (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))) {
                armed_ = false;
                changed = true;
                continue;
            }
            const std::string_view name = e->len ? std::string_view(e->name) : std::string_view();
            if (e->mask & IN_ISDIR) {
                // A new folder may already hold files: watch it and look.
                changed = true;
                if (e->mask & (IN_CREATE | IN_MOVED_TO)) armed_ = false;
                continue;
            }
            if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) changed = true;
            if (name.ends_with(kSuffix)) changed = true;
        }
    }
    return changed;
}

bool FolderChanges::Changed() {
    if (fd_ < 0) return true;
    // What happened while nothing was watched is unknown, so the answer is true even if arming now
    // succeeds.
    if (!armed_) {
        Arm();
        return true;
    }
    const bool changed = ReadEvents();
    // Folders came or went: watch the tree as it is now; what happened meanwhile counts as a change.
    if (!armed_) Arm();
    return changed;
}

#else

void FolderChanges::Arm() {}
void FolderChanges::WatchTree(const std::string&) {}
bool FolderChanges::ReadEvents() {
    return true;
}
bool FolderChanges::Changed() {
    return true;
}

#endif

}  // namespace app
