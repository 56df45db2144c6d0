// Save file on disk: atomic replace on write, set-aside of unreadable files on read.
#include "game/data/SaveLoad.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Removes temporary files a killed writer left behind. Unlinking never follows a planted link.
void SweepTemporaries(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = std::string(SaveLoad::kFileName + 1) + SaveLoad::kTempSuffix;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == prefix || name.starts_with(prefix + ".")) ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// Writes a temporary file of a new unique name completely and durably, and names it in `tmp`. The file
// is created exclusively (mkostemp opens with O_CREAT | O_EXCL), so it can never be an existing file
// nor a link planted in the folder. False with errno set and nothing left behind.
bool WriteTemp(const std::string& path, std::span<const std::uint8_t> bytes, std::string& tmp) {
    tmp = path + SaveLoad::kTempSuffix + ".XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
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

enum class ReadOutcome { Ok, Missing, Refused, Damaged };

// Reads the whole file. The type is checked before opening, so a FIFO or device never blocks the start;
// an error opening or reading is no sign of damage (Refused), only what was read can be (Damaged).
ReadOutcome ReadFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return ReadOutcome::Missing;
        why = "cannot look at it: " + ErrnoText();
        return ReadOutcome::Refused;
    }
    if (S_ISDIR(st.st_mode)) {
        why = "it is a directory";
        return ReadOutcome::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
        return ReadOutcome::Refused;
    }
    // O_NONBLOCK: should a FIFO be swapped in after the check, opening it still returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadOutcome::Missing;
        why = "cannot open: " + ErrnoText();
        return ReadOutcome::Refused;
    }
    ReadOutcome outcome = ReadOutcome::Ok;
    if (::fstat(fd, &st) != 0) {
        why = "cannot stat: " + ErrnoText();
        outcome = ReadOutcome::Refused;
    } else if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
        outcome = ReadOutcome::Refused;
    } else if (static_cast<std::uint64_t>(st.st_size) > platform::nrbf::kMaxInputBytes) {
        why = "file of " + std::to_string(st.st_size) + " bytes is too large for a save record";
        outcome = ReadOutcome::Damaged;
    } else {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = "read failed: " + ErrnoText();
                outcome = ReadOutcome::Refused;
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

bool SameBytes(const std::string& a, const std::string& b) {
    std::error_code ec;
    const auto sizeA = std::filesystem::file_size(a, ec);
    if (ec) return false;
    const auto sizeB = std::filesystem::file_size(b, ec);
    if (ec || sizeA != sizeB) return false;
    std::ifstream inA(a, std::ios::binary);
    std::ifstream inB(b, std::ios::binary);
    if (!inA || !inB) return false;
    return std::equal(std::istreambuf_iterator<char>(inA), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(inB), std::istreambuf_iterator<char>());
}

// The numbers of the set-aside copies present, oldest (lowest) first.
std::vector<int> AsideNumbers(const std::string& dataDir) {
    std::vector<int> found;
    DIR* d = ::opendir(dataDir.c_str());
    if (!d) return found;
    const std::string first = std::string(SaveLoad::kFileName + 1) + SaveLoad::kUnreadableSuffix;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == first) {
            found.push_back(1);
        } else if (name.starts_with(first + ".")) {
            const std::string digits = name.substr(first.size() + 1);
            if (digits.empty() || digits.size() > 9 ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            if (const int n = std::stoi(digits); n >= 2) found.push_back(n);
        }
    }
    ::closedir(d);
    std::sort(found.begin(), found.end());
    return found;
}

// Moves the file to the next numbered copy unless the same bytes are kept already, then drops the
// oldest copies past the bound. Returns where the bytes are kept, or empty when they could not be.
std::string KeepAside(const std::string& dataDir, const std::string& why) {
    const std::string path = SaveLoad::PathFor(dataDir);
    std::vector<int> kept = AsideNumbers(dataDir);
    for (const int n : kept) {
        const std::string copy = SaveLoad::AsidePathFor(dataDir, n);
        if (SameBytes(path, copy)) {
            spdlog::warn("save: {} holds no readable record ({}); the same bytes are already kept in {}",
                         path, why, copy);
            return copy;
        }
    }
    const int next = kept.empty() ? 1 : kept.back() + 1;
    const std::string aside = SaveLoad::AsidePathFor(dataDir, next);
    // Never over a file of that name, whatever planted it.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) {
        spdlog::error(
            "save: {} holds no readable record ({}) and could not be kept as {}: {}; copy it away to keep it",
            path, why, aside, ErrnoText());
        return {};
    }
    spdlog::warn("save: {} holds no readable record ({}); its bytes are kept in {}", path, why, aside);
    kept.push_back(next);
    for (std::size_t i = 0; i + SaveLoad::kKeptAside < kept.size(); ++i) {
        const std::string old = SaveLoad::AsidePathFor(dataDir, kept[i]);
        if (::unlink(old.c_str()) == 0)
            spdlog::info("save: removed {}, the oldest of more than {} unreadable files kept", old,
                         SaveLoad::kKeptAside);
    }
    return aside;
}

}  // namespace

std::string SaveLoad::AsidePathFor(const std::string& dataDir, int n) {
    std::string p = PathFor(dataDir) + kUnreadableSuffix;
    if (n > 1) p += "." + std::to_string(n);
    return p;
}

int SaveLoad::SaveBytes(std::span<const std::uint8_t> bytes, const std::string& dataDir) {
    // An empty directory would put the file at the file system's root.
    if (dataDir.empty()) {
        spdlog::error("save: no data directory, progress is not written; pass --data-dir");
        return EINVAL;
    }
    const std::string path = PathFor(dataDir);
    SweepTemporaries(dataDir);
    std::string tmp;
    if (!WriteTemp(path, bytes, tmp)) {
        const int err = errno;
        spdlog::error("save: could not write {}: {}; {} is left as it was", tmp, std::strerror(err), path);
        return err;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        spdlog::error("save: could not replace {}: {}; it is left as it was", path, std::strerror(err));
        ::unlink(tmp.c_str());
        return err;
    }
    SyncDirectory(dataDir);
    return 0;
}

bool SaveLoad::Save(const UserData& data, const std::string& dataDir) {
    std::vector<std::uint8_t> bytes;
    if (const int repaired = UserDataCodec::Encode(data, bytes); repaired > 0)
        spdlog::warn("save: {} string(s) were not valid UTF-8; stored with U+FFFD for the broken bytes",
                     repaired);
    return SaveBytes(bytes, dataDir) == 0;
}

LoadResult SaveLoad::Load(const std::string& dataDir, bool setAside) {
    LoadResult result;
    if (dataDir.empty()) return result;  // nothing to read; Save says why
    const std::string path = PathFor(dataDir);
    std::vector<std::uint8_t> bytes;
    switch (ReadFile(path, bytes, result.error)) {
        case ReadOutcome::Missing:
            result.status = LoadStatus::Missing;
            return result;
        case ReadOutcome::Refused:
            result.status = LoadStatus::Refused;
            spdlog::error(
                "save: {} cannot be read ({}); it is left as it is and not written over in this run", path,
                result.error);
            return result;
        case ReadOutcome::Damaged:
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
    if (setAside) {
        result.keptAs = KeepAside(dataDir, result.error);
    } else {
        spdlog::warn("save: {} holds no readable record ({}); left in place for the folder's owner", path,
                     result.error);
    }
    return result;
}

}  // namespace game
