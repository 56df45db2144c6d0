// A folder one run of the program owns: made under the system temp dir (empty, or as a copy of
// another folder) and removed with the object, or one the caller named, which is only used.
// Main thread only.
#pragma once

#include <string>

namespace app {

class RunFolder {
public:
    // A new empty temporary folder named after `prefix`.
    static RunFolder Temporary(const std::string& prefix);
    // A new temporary folder holding a copy of `from`.
    static RunFolder CopyOf(const std::string& from, const std::string& prefix);
    // For a run that must start from nothing: `requested` when it holds no save file yet, a new
    // temporary folder when it is empty.
    static RunFolder FreshData(const std::string& requested);

    RunFolder(RunFolder&& other) noexcept;
    RunFolder& operator=(RunFolder&& other) noexcept;
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    ~RunFolder();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

private:
    RunFolder() = default;
    void Remove();

    std::string path_;
    std::string error_;
    bool temporary_ = false;
};

}  // namespace app
