#include "app/RunFolder.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "game/data/SaveLoad.hpp"

namespace app {

namespace fs = std::filesystem;

RunFolder RunFolder::Temporary(const std::string& prefix) {
    RunFolder f;
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    std::string pattern = (tmp / (prefix + "-XXXXXX")).string();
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
    fs::copy(from, f.path_, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        f.error_ = "cannot copy " + from + " to " + f.path_ + ": " + ec.message();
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

RunFolder::RunFolder(RunFolder&& other) noexcept
    : path_(std::move(other.path_)),
      error_(std::move(other.error_)),
      temporary_(std::exchange(other.temporary_, false)) {}

RunFolder& RunFolder::operator=(RunFolder&& other) noexcept {
    if (this != &other) {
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

void RunFolder::Remove() {
    if (!temporary_) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
    temporary_ = false;
}

}  // namespace app
