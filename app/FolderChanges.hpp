// Whether anything under a folder may have changed since the last look, without looking at every file:
// inotify on each of its folders where the system has it (a quiet folder then costs nothing however many
// files it holds, and changes to files other than content files are ignored), else every look says
// "maybe". A folder moved away or deleted says "maybe" until it is back, and is then watched afresh.
// Main thread only.
#pragma once

#include <string>

namespace app {

class FolderChanges {
public:
    // Content files: the only ones whose changes count.
    static constexpr const char* kSuffix = ".json";

    explicit FolderChanges(std::string dir);
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // True when a content file, a folder, or the folder itself may have changed since the last call.
    bool Changed();

private:
    void Arm();
    void WatchTree(const std::string& dir);
    bool ReadEvents();

    std::string dir_;
    int fd_ = -1;
    int rootWatch_ = -1;
    bool armed_ = false;
};

}  // namespace app
