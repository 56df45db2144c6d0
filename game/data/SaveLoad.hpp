// Keeps the save record in "<data dir>/data.dat". Writes go to a freshly created temporary file of a
// unique name in the same directory, flushed to disk and then renamed over the old one, so a crash
// mid-write leaves the previous record whole. A file that cannot be decoded is moved aside (every
// distinct one kept, the newest ten) before anything can replace it; a file that cannot be opened is
// left alone. Needs nothing from the engine: the data directory is passed in. Any one thread at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "game/data/UserData.hpp"
#include "platform/files/FileWrite.hpp"

namespace game {

enum class LoadStatus : std::uint8_t {
    Ok,
    Missing,     // no file: a first start
    Unreadable,  // a file that cannot be decoded, or that holds something else; moved aside
    Refused,     // cannot be opened or is no regular file: not damage, left where it is, never written over
};

struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    std::optional<UserData> data;  // set only when status is Ok
    std::string error;             // why, when Unreadable or Refused
    std::string keptAs;  // where an Unreadable file's bytes are now (empty if it could not be moved)
};

class SaveLoad {
public:
    static constexpr const char* kFileName = "/data.dat";
    static constexpr const char* kUnreadableSuffix = ".unreadable";
    // Set-aside copies beyond this many are removed, oldest first.
    static constexpr int kKeptAside = 10;

    // `dataDir` comes without a trailing separator; the file name is appended to it unchanged.
    static std::string PathFor(const std::string& dataDir) { return dataDir + kFileName; }
    // The n-th set-aside copy (n from 1): "data.dat.unreadable", then "data.dat.unreadable.2", ...
    static std::string AsidePathFor(const std::string& dataDir, int n);

    // Writes the whole record. On failure (no directory given, directory missing or not writable, disk
    // full) logs an error, leaves any previous file as it was and returns false.
    // Scratch only for a folder the run made for itself and removes (see platform/files/FileWrite.hpp).
    static bool Save(const UserData& data, const std::string& dataDir,
                     platform::files::Durability durability = platform::files::Durability::Lasting);
    // The same for bytes already encoded; 0 on success, else the errno of the step that failed.
    static int SaveBytes(std::span<const std::uint8_t> bytes, const std::string& dataDir,
                         platform::files::Durability durability = platform::files::Durability::Lasting);

    // Reads the record back. A file that exists but yields no record is moved aside (when `setAside`;
    // a process without the folder lock must leave it) and a warning is logged, so a fresh record
    // written afterwards never destroys old progress. An empty `dataDir` reads as Missing.
    static LoadResult Load(const std::string& dataDir, bool setAside = true);
};

}  // namespace game
