#include "platform/files/FileWrite.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/files/FileStore.hpp"

namespace platform::files {

namespace {

std::atomic<std::uint64_t> flushes{0};

int Flush(int fd) {
    flushes.fetch_add(1, std::memory_order_relaxed);
    return ::fsync(fd);
}

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Unlinking never follows a planted link, so whatever stands at a temporary name goes, not its target.
void SweepTemporaries(const std::string& path) {
    DIR* d = ::opendir(FolderOf(path).c_str());
    if (!d) return;
    const std::string prefix = BaseName(path) + kTempSuffix;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == prefix || name.starts_with(prefix + ".")) ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// Writes a temporary file of a new unique name completely (and, when lasting, durably) and names it in
// `tmp`. mkostemp opens with O_CREAT | O_EXCL, so it can never be an existing file nor a link planted in
// the folder. False with errno set and nothing left behind.
bool WriteTemp(const std::string& path, std::span<const std::uint8_t> bytes, Durability durability,
               std::string& tmp) {
    tmp = path + kTempSuffix + ".XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, bytes) &&
              (durability == Durability::Scratch || Flush(fd) == 0);
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        errno = err;
    }
    return ok;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, std::string_view text) {
    return WriteAll(fd, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool SyncDirectory(const std::string& dir) {
    // In a browser the folder lasts only once the store has copied it.
    PersistSoon();
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = Flush(fd) == 0;
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

std::uint64_t DiskFlushes() {
    return flushes.load(std::memory_order_relaxed);
}

WriteOutcome WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                 Durability durability) {
    WriteOutcome out;
    SweepTemporaries(path);
    if (!WriteTemp(path, bytes, durability, out.temp)) {
        out.error = errno;
        return out;
    }
    out.tempWritten = true;
    if (::rename(out.temp.c_str(), path.c_str()) != 0) {
        out.error = errno;
        ::unlink(out.temp.c_str());
        return out;
    }
    if (durability == Durability::Scratch) return out;
    // A failure here still leaves a complete file in place; only its durability is in doubt.
    if (!SyncDirectory(FolderOf(path)))
        spdlog::warn("files: could not flush the folder of {}: {}", path, std::strerror(errno));
    return out;
}

WriteOutcome WriteFileAtomically(const std::string& path, std::string_view text, Durability durability) {
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), durability);
}

int OpenForAppend(const std::string& path) {
    // The folder is opened first, not followed if it is a link, and the file opened within it.
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return -1;
    const int fd = ::openat(dir, BaseName(path).c_str(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    const int openErr = errno;
    ::close(dir);
    errno = openErr;
    if (fd < 0) return -1;
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        const int err = statted ? EINVAL : errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

}  // namespace platform::files
