// Moving a file out of the way without ever replacing another: RenameNoReplace, and SetAside, which
// keeps a file that could not be used under the next free numbered name ("<path><suffix>", then
// "<path><suffix>.2", ...), unless the same bytes are kept already, and drops the oldest copies past a
// bound. Portable: no renameat2, so the browser build uses it too. Includes no other room; one caller
// per folder at a time (the folder's lock holder).
#pragma once

#include <string>
#include <vector>

namespace platform::files {

// Renames `from` to `to` only if nothing is at `to`: 0, or the errno (EEXIST when something is there).
// A hard link and an unlink where the file system has them (atomic); elsewhere the name is claimed with
// an exclusive create first and the file renamed over that claim.
int RenameNoReplace(const std::string& from, const std::string& to);

struct SetAsideOutcome {
    std::string keptAs;                // where the bytes are now; empty when they could not be kept
    bool alreadyKept = false;          // the same bytes stood in `keptAs` already; `path` is untouched
    int error = 0;                     // the rename's errno when keptAs is empty
    std::string triedAs;               // the name the rename tried, when it failed
    std::vector<std::string> dropped;  // oldest copies removed to keep the bound
};

// The n-th set-aside name (n from 1).
std::string AsidePath(const std::string& path, const std::string& suffix, int n);
// The numbers of the copies present, oldest (lowest) first.
std::vector<int> AsideNumbers(const std::string& path, const std::string& suffix);

SetAsideOutcome SetAside(const std::string& path, const std::string& suffix, int keepAtMost);

}  // namespace platform::files
