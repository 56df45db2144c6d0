/*
 * Reads a whole file into a byte vector or a string through one template, Read, which the two
 * public functions only instantiate. The path is looked at by name, opened, then looked at again
 * through the descriptor, and the second look decides, since the name may lead elsewhere by then.
 * Failures come back as a value built by Fail, not as exceptions thrown here.
 */
#include "platform/files/FileRead.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::files {

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// Bytes appears in no parameter, so callers must name it. The result's bytes stay empty.
template <typename Bytes>
ReadResult<Bytes> Fail(ReadError error, std::string why) {
    ReadResult<Bytes> r;
    r.error = error;
    r.why = std::move(why);
    return r;
}

// Why a file of this type is refused; empty for a regular file.
std::string TypeProblem(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISLNK(mode)) return "it is a link";
    if (S_ISDIR(mode)) return "it is a directory";
    return "it is not a regular file";
}

std::string TooLargeText(std::uint64_t size, std::uint64_t cap) {
    return "file of " + std::to_string(size) + " bytes is too large (the cap is " + std::to_string(cap) +
           " bytes)";
}

template <typename Bytes>
ReadResult<Bytes> Read(const std::string& path, const ReadLimits& limits) {
    struct stat st {};
    // lstat reports a link itself, so TypeProblem can refuse it; stat reports the target, so a
    // link to nothing ends as Missing.
    if ((limits.followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
        if (errno == ENOENT) return Fail<Bytes>(ReadError::Missing, "there is no such file");
        return Fail<Bytes>(ReadError::Failed, "cannot look at it: " + ErrnoText());
    }
    if (std::string why = TypeProblem(st.st_mode); !why.empty())
        return Fail<Bytes>(ReadError::NotRegular, std::move(why));
    // O_NONBLOCK: should a FIFO be swapped in after the check, opening it still returns at once.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (limits.followLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        if (errno == ENOENT) return Fail<Bytes>(ReadError::Missing, "there is no such file");
        // O_NOFOLLOW fails with ELOOP if a link took the file's place after the first look. With
        // links followed, ELOOP means a chain that cannot be resolved, hence Failed.
        if (errno == ELOOP && !limits.followLinks) return Fail<Bytes>(ReadError::NotRegular, "it is a link");
        return Fail<Bytes>(ReadError::Failed, "cannot open: " + ErrnoText());
    }
    ReadResult<Bytes> r;
    // From here on no branch returns early, so the one close below serves every outcome.
    if (::fstat(fd, &st) != 0) {
        r = Fail<Bytes>(ReadError::Failed, "cannot stat: " + ErrnoText());
    } else if (std::string why = TypeProblem(st.st_mode); !why.empty()) {
        r = Fail<Bytes>(ReadError::NotRegular, std::move(why));
    } else if (static_cast<std::uint64_t>(st.st_size) > limits.maxBytes) {
        r = Fail<Bytes>(ReadError::TooLarge,
                        TooLargeText(static_cast<std::uint64_t>(st.st_size), limits.maxBytes));
    } else {
        // Never more than the size seen: a file that grows while it is read is cut there, not followed.
        r.bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        // A read may return less than asked: of 10 bytes, 6 may come first, then 4 are asked for
        // at offset 6. If that gives 0, the result is 6 bytes and still ok.
        while (done < r.bytes.size()) {
            const ssize_t n = ::read(fd, r.bytes.data() + done, r.bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r = Fail<Bytes>(ReadError::Failed, "read failed: " + ErrnoText());
                break;
            }
            if (n == 0) break;  // shrank while we read: the caller judges what is there
            done += static_cast<std::size_t>(n);
        }
        // After a failed read the buffer is already empty, and resizing it would fill it with
        // zeros.
        if (r.ok()) r.bytes.resize(done);
    }
    ::close(fd);
    return r;
}

}  // namespace

ReadResult<std::vector<std::uint8_t>> ReadFile(const std::string& path, const ReadLimits& limits) {
    return Read<std::vector<std::uint8_t>>(path, limits);
}

ReadResult<std::string> ReadTextFile(const std::string& path, const ReadLimits& limits) {
    return Read<std::string>(path, limits);
}

}  // namespace platform::files
