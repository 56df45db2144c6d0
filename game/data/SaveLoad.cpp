// Save file on disk: atomic replace on write, set-aside of unreadable files on read.
#include "game/data/SaveLoad.hpp"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <vector>

#include "game/data/UserDataCodec.hpp"
#include "platform/codec/NrbfFormat.hpp"

namespace game {

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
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

// Writes the temporary file completely and durably; false with errno set and the file removed.
bool WriteTemp(const std::string& tmp, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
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

// Makes the rename itself durable; a failure here still leaves a complete file in place.
void SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) != 0) spdlog::warn("save: could not flush directory {}: {}", dir, ErrnoText());
    ::close(fd);
}

enum class ReadOutcome { Ok, Missing, Failed };

ReadOutcome ReadFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadOutcome::Missing;
        why = "cannot open: " + ErrnoText();
        return ReadOutcome::Failed;
    }
    struct stat st {};
    ReadOutcome outcome = ReadOutcome::Ok;
    if (::fstat(fd, &st) != 0) {
        why = "cannot stat: " + ErrnoText();
        outcome = ReadOutcome::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        outcome = ReadOutcome::Failed;
    } else if (static_cast<std::uint64_t>(st.st_size) > platform::nrbf::kMaxInputBytes) {
        why = "file of " + std::to_string(st.st_size) + " bytes is too large for a save record";
        outcome = ReadOutcome::Failed;
    } else {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = "read failed: " + ErrnoText();
                outcome = ReadOutcome::Failed;
                break;
            }
            if (n == 0) break;  // shrank while we read: decode what is there
            done += static_cast<std::size_t>(n);
        }
        out.resize(done);
    }
    ::close(fd);
    return outcome;
}

void KeepAside(const std::string& path, const std::string& why) {
    const std::string aside = path + SaveLoad::kUnreadableSuffix;
    if (::rename(path.c_str(), aside.c_str()) == 0) {
        spdlog::warn("save: {} holds no readable record ({}); its bytes are kept in {}", path, why, aside);
    } else {
        spdlog::error(
            "save: {} holds no readable record ({}) and could not be kept as {}: {}; copy it away to keep it",
            path, why, aside, ErrnoText());
    }
}

}  // namespace

bool SaveLoad::Save(const UserData& data, const std::string& dataDir) {
    // An empty directory would put the file at the file system's root.
    if (dataDir.empty()) {
        spdlog::error("save: no data directory, progress is not written; pass --data-dir");
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (const int repaired = UserDataCodec::Encode(data, bytes); repaired > 0)
        spdlog::warn("save: {} string(s) were not valid UTF-8; stored with U+FFFD for the broken bytes",
                     repaired);

    const std::string path = PathFor(dataDir);
    const std::string tmp = path + kTempSuffix;
    if (!WriteTemp(tmp, bytes)) {
        spdlog::error("save: could not write {}: {}; {} is left as it was", tmp, ErrnoText(), path);
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        spdlog::error("save: could not replace {}: {}; it is left as it was", path, ErrnoText());
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDirectory(dataDir);
    return true;
}

LoadResult SaveLoad::Load(const std::string& dataDir) {
    LoadResult result;
    if (dataDir.empty()) return result;  // nothing to read; Save says why
    const std::string path = PathFor(dataDir);
    std::vector<std::uint8_t> bytes;
    switch (ReadFile(path, bytes, result.error)) {
        case ReadOutcome::Missing:
            result.status = LoadStatus::Missing;
            return result;
        case ReadOutcome::Failed:
            break;
        case ReadOutcome::Ok: {
            DecodeResult decoded = UserDataCodec::Decode(bytes);
            if (decoded.ok()) {
                if (!decoded.note.empty()) spdlog::warn("save: {}: {}", path, decoded.note);
                result.status = LoadStatus::Ok;
                result.data = std::move(decoded.data);
                return result;
            }
            result.error = std::move(decoded.error);
            break;
        }
    }
    result.status = LoadStatus::Unreadable;
    KeepAside(path, result.error);
    return result;
}

}  // namespace game
