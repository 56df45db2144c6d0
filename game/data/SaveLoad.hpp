// Keeps the save record in "<data dir>/data.dat". Writes go to a temporary file in the same directory
// that is flushed to disk and then renamed over the old one, so a crash mid-write leaves the previous
// record whole. A file that cannot be read is moved aside to "data.dat.unreadable" before anything can
// replace it. Needs nothing from the engine: the data directory is passed in. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/data/UserData.hpp"

namespace game {

enum class LoadStatus : std::uint8_t {
    Ok,
    Missing,     // no file: a first start
    Unreadable,  // a file that cannot be opened or decoded, or that holds something else; moved aside
};

struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    std::optional<UserData> data;  // set only when status is Ok
    std::string error;             // why, when Unreadable
};

class SaveLoad {
public:
    static constexpr const char* kFileName = "/data.dat";
    static constexpr const char* kTempSuffix = ".tmp";
    static constexpr const char* kUnreadableSuffix = ".unreadable";

    // `dataDir` comes without a trailing separator; the file name is appended to it unchanged.
    static std::string PathFor(const std::string& dataDir) { return dataDir + kFileName; }

    // Writes the whole record. On failure (no directory given, directory missing or not writable, disk
    // full) logs an error, leaves any previous file as it was and returns false.
    static bool Save(const UserData& data, const std::string& dataDir);

    // Reads the record back. A file that exists but yields no record is renamed to
    // "data.dat.unreadable" (replacing an older one) and a warning is logged, so a fresh record written
    // afterwards never destroys old progress. An empty `dataDir` reads as Missing.
    static LoadResult Load(const std::string& dataDir);
};

}  // namespace game
