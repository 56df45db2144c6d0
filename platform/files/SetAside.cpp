/*
 * Moves a file to a numbered name beside it and limits how many such copies stay. SetAside asks
 * AsideNumbers which numbers are taken, stops if one of those copies has the same content, and
 * otherwise moves the file with RenameNoReplace, drops the lowest numbers and syncs the folder.
 * The folder listing is the only record, so AsidePath and AsideNumbers must agree on the naming.
 */
#include "platform/files/SetAside.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files/FileWrite.hpp"

namespace platform::files {

namespace {

// File systems (and the browser's) that have no hard links answer link() with one of these.
bool NoHardLinks(int err) {
    return err == EPERM || err == EMLINK || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS ||
           err == EXDEV;
}

// Any error counts as different, so a copy that cannot be read never passes for the file's
// content.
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

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Returns 0 or an errno. The new name is made before the old one goes, so stopping in between
// leaves two names, not none; if the old one cannot be removed, the new one is taken back.
int RenameNoReplace(const std::string& from, const std::string& to) {
    // link() fails with EEXIST when `to` exists and, on Linux, links a symbolic link itself.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return 0;
        const int err = errno;
        ::unlink(to.c_str());
        return err;
    }
    if (!NoHardLinks(errno)) return errno;
    // O_EXCL claims the name with an empty file or fails with EEXIST, so the rename below replaces
    // that placeholder and not an earlier file.
    const int claim = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (claim < 0) return errno;
    ::close(claim);
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    const int err = errno;
    ::unlink(to.c_str());
    return err;
}

// With path "a" and suffix ".bad", 1 gives "a.bad" and 3 gives "a.bad.3".
std::string AsidePath(const std::string& path, const std::string& suffix, int n) {
    std::string p = path + suffix;
    if (n > 1) p += "." + std::to_string(n);
    return p;
}

std::vector<int> AsideNumbers(const std::string& path, const std::string& suffix) {
    std::vector<int> found;
    DIR* d = ::opendir(FolderOf(path).c_str());
    if (!d) return found;
    const std::string first = BaseName(path) + suffix;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == first) {
            found.push_back(1);
        } else if (name.starts_with(first + ".")) {
            const std::string digits = name.substr(first.size() + 1);
            // Nine digits at most fit an int, so stoi cannot throw.
            if (digits.empty() || digits.size() > 9 ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            if (const int n = std::stoi(digits); n >= 2) found.push_back(n);
        }
    }
    ::closedir(d);
    // readdir promises no order, while SetAside takes the last number as the highest and drops
    // from the front.
    std::sort(found.begin(), found.end());
    return found;
}

SetAsideOutcome SetAside(const std::string& path, const std::string& suffix, int keepAtMost) {
    SetAsideOutcome out;
    std::vector<int> kept = AsideNumbers(path, suffix);
    for (const int n : kept) {
        const std::string copy = AsidePath(path, suffix, n);
        // The file itself stays at its path here; only the matching copy is reported.
        if (SameBytes(path, copy)) {
            out.keptAs = copy;
            out.alreadyKept = true;
            return out;
        }
    }
    // Counts on from the highest and fills no gap, so 2 and 3 lead to 4 and higher stays newer.
    const int next = kept.empty() ? 1 : kept.back() + 1;
    const std::string aside = AsidePath(path, suffix, next);
    // Never over a file of that name, whatever planted it.
    if (const int err = RenameNoReplace(path, aside); err != 0) {
        out.error = err;
        out.triedAs = aside;
        return out;
    }
    out.keptAs = aside;
    kept.push_back(next);
    // With four kept and a cap of 3, only index 0 passes (0 + 3 < 4), so the lowest goes. Adding
    // rather than subtracting avoids unsigned wraparound when fewer are kept than the cap.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keepAtMost) < kept.size(); ++i) {
        const std::string old = AsidePath(path, suffix, kept[i]);
        if (::unlink(old.c_str()) == 0) out.dropped.push_back(old);
    }
    // The move lasts like a write: a crash, or a closed browser tab, must not bring the file back.
    SyncDirectory(FolderOf(path));
    return out;
}

}  // namespace platform::files
