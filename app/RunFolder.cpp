#include "app/RunFolder.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "game/data/SaveLoad.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

// Removes the folders "<prefix>-<pid>-*" that runs which are no longer alive left in `tmp` (a killed
// run never removes its own): only this user's, only real folders (a link is never followed), only
// when no process has that number now.
void SweepStale(const fs::path& tmp, const std::string& prefix) {
    std::error_code ec;
    const std::string start = prefix + "-";
    for (auto it = fs::directory_iterator(tmp, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(start)) continue;
        const std::string rest = name.substr(start.size());
        const auto dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || dash > 9 ||
            !std::all_of(rest.begin(), rest.begin() + static_cast<long>(dash),
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(rest.substr(0, dash)));
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code removeEc;
        fs::remove_all(it->path(), removeEc);
    }
}

}  // namespace

RunFolder RunFolder::Temporary(const std::string& prefix) {
    RunFolder f;
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    if (!ec) SweepStale(tmp, prefix);
    // The maker's process number in the name lets a later run tell a stale folder from a live one.
    std::string pattern = (tmp / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (ec || !::mkdtemp(pattern.data())) {
        f.error_ = "no temporary folder could be made under " + tmp.string();
        return f;
    }
    f.path_ = pattern;
    f.temporary_ = true;
    return f;
}

RunFolder RunFolder::CopyOf(const std::string& from, const std::string& prefix) {
    RunFolder f = Temporary(prefix);
    if (!f.ok()) return f;
    std::error_code ec;
    // The target already exists, so the contents of `from` land directly in it.
    fs::copy(from, f.path_, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        f.error_ = "cannot copy " + from + " to " + f.path_ + ": " + ec.message();
        // Deletes a partial copy at once.
        f.Remove();
    }
    return f;
}

RunFolder RunFolder::FreshData(const std::string& requested) {
    if (requested.empty()) return Temporary("rangeline-autoplay");
    RunFolder f;
    std::error_code ec;
    // Anything at the name counts, a link to nothing too: the run would write through it.
    if (fs::exists(fs::symlink_status(game::SaveLoad::PathFor(requested), ec))) {
        f.error_ = "'" + requested +
                   "' already holds a save file; --all-levels and --replay start from their own data, so "
                   "give an empty directory or none (a temporary one is used then)";
        return f;
    }
    f.path_ = requested;
    return f;
}

// Clearing the source's flag hands over the duty to delete; otherwise both destructors would claim
// the folder.
RunFolder::RunFolder(RunFolder&& other) noexcept
    : path_(std::move(other.path_)),
      error_(std::move(other.error_)),
      temporary_(std::exchange(other.temporary_, false)) {}

RunFolder& RunFolder::operator=(RunFolder&& other) noexcept {
    if (this != &other) {
        // The old folder must go before path_ is overwritten, or nothing would remember it.
        Remove();
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
        temporary_ = std::exchange(other.temporary_, false);
    }
    return *this;
}

RunFolder::~RunFolder() {
    Remove();
}

// Clearing the flag makes a repeated call do nothing, as when the destructor follows a failed
// CopyOf.
void RunFolder::Remove() {
    if (!temporary_) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
    temporary_ = false;
}

}  // namespace app
