// Save file on disk: atomic replace on write, set-aside of unreadable files on read.
#include "game/data/SaveLoad.hpp"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "game/data/UserDataCodec.hpp"
#include "platform/codec/NrbfFormat.hpp"
#include "platform/files/FileRead.hpp"
#include "platform/files/FileWrite.hpp"
#include "platform/files/SetAside.hpp"

namespace game {

namespace {

// Beyond this no file is a save record; read as damage, never loaded whole.
constexpr platform::files::ReadLimits kReadLimits{.maxBytes = platform::nrbf::kMaxInputBytes,
                                                  .followLinks = true};

// Decides whether the file may be moved: `Load` returns at once on Missing and Refused, while
// Damaged joins a failed decode on the path that can set the file aside.
enum class ReadOutcome { Ok, Missing, Refused, Damaged };

// An error opening or reading is no sign of damage (Refused), only what was read can be (Damaged).
ReadOutcome ReadSave(const std::string& path, std::vector<std::uint8_t>& out, std::string& why) {
    using platform::files::ReadError;
    auto r = platform::files::ReadFile(path, kReadLimits);
    // Taken before the switch so that every outcome carries the reader's reason; `Load` passes its
    // `result.error` here, and the Refused and Damaged paths log it.
    why = std::move(r.why);
    switch (r.error) {
        case ReadError::None:
            out = std::move(r.bytes);
            return ReadOutcome::Ok;
        case ReadError::Missing:
            return ReadOutcome::Missing;
        // More than `maxBytes` counts as content that cannot be a record, so it is handled like a
        // failed decode although `out` stays empty.
        case ReadError::TooLarge:
            return ReadOutcome::Damaged;
        // These leave the switch for the Refused return below it, the cautious answer: the file
        // may hold good progress that just cannot be read now.
        case ReadError::NotRegular:
        case ReadError::Failed:
            break;
    }
    return ReadOutcome::Refused;
}

// Moves the file to the next numbered copy unless the same bytes are kept already. Returns where the
// bytes are kept, or empty when they could not be.
std::string KeepAside(const std::string& dataDir, const std::string& why) {
    const std::string path = SaveLoad::PathFor(dataDir);
    const auto kept = platform::files::SetAside(path, SaveLoad::kUnreadableSuffix, SaveLoad::kKeptAside);
    // Tested first because the other two messages name `keptAs`; here only the path that was tried
    // and its errno can be told.
    if (kept.keptAs.empty()) {
        spdlog::error(
            "save: {} holds no readable record ({}) and could not be kept as {}: {}; copy it away to keep it",
            path, why, kept.triedAs, std::strerror(kept.error));
    } else if (kept.alreadyKept) {
        spdlog::warn("save: {} holds no readable record ({}); the same bytes are already kept in {}", path,
                     why, kept.keptAs);
    } else {
        spdlog::warn("save: {} holds no readable record ({}); its bytes are kept in {}", path, why,
                     kept.keptAs);
    }
    for (const std::string& old : kept.dropped)
        spdlog::info("save: removed {}, the oldest of more than {} unreadable files kept", old,
                     SaveLoad::kKeptAside);
    return kept.keptAs;
}

}  // namespace

std::string SaveLoad::AsidePathFor(const std::string& dataDir, int n) {
    return platform::files::AsidePath(PathFor(dataDir), kUnreadableSuffix, n);
}

int SaveLoad::SaveBytes(std::span<const std::uint8_t> bytes, const std::string& dataDir,
                        platform::files::Durability durability) {
    // An empty directory would put the file at the file system's root.
    if (dataDir.empty()) {
        spdlog::error("save: no data directory, progress is not written; pass --data-dir");
        // `ProblemFor` has no case of its own for this value, so it would be reported as
        // WriteFailed.
        return EINVAL;
    }
    const std::string path = PathFor(dataDir);
    const auto written = platform::files::WriteFileAtomically(path, bytes, durability);
    if (written.ok()) return 0;
    // Tells which step failed: with the temporary file complete it was the replacing, otherwise
    // the writing of the temporary file itself. The old record survives both.
    if (written.tempWritten)
        spdlog::error("save: could not replace {}: {}; it is left as it was", path,
                      std::strerror(written.error));
    else
        spdlog::error("save: could not write {}: {}; {} is left as it was", written.temp,
                      std::strerror(written.error), path);
    return written.error;
}

bool SaveLoad::Save(const UserData& data, const std::string& dataDir,
                    platform::files::Durability durability) {
    std::vector<std::uint8_t> bytes;
    // A repair is no failure, the record is still written. The count is per list entry: one broken
    // text standing in both `goalAchieved` and `rewardClaimed` counts as 2.
    if (const int repaired = UserDataCodec::Encode(data, bytes); repaired > 0)
        spdlog::warn("save: {} string(s) were not valid UTF-8; stored with U+FFFD for the broken bytes",
                     repaired);
    return SaveBytes(bytes, dataDir, durability) == 0;
}

LoadResult SaveLoad::Load(const std::string& dataDir, bool setAside) {
    LoadResult result;
    if (dataDir.empty()) return result;  // nothing to read; Save says why
    const std::string path = PathFor(dataDir);
    std::vector<std::uint8_t> bytes;
    switch (ReadSave(path, bytes, result.error)) {
        case ReadOutcome::Missing:
            result.status = LoadStatus::Missing;
            return result;
        case ReadOutcome::Refused:
            // Returns before the set-aside step, so the file is not touched. `Load` only reports
            // this; the caller keeps the file by not saving afterwards, for example through
            // `SaveWriter::Disable`.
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
                // A note marks a record that was accepted with something odd in it, such as bytes
                // after the message end or a null list read as empty.
                if (!decoded.note.empty()) spdlog::warn("save: {}: {}", path, decoded.note);
                result.status = LoadStatus::Ok;
                result.data = std::move(decoded.data);
                return result;
            }
            // Replaces the reader's text with the decoder's. A damaged stream and a well-formed
            // one holding some other class are treated alike from here on.
            result.error = std::move(decoded.error);
            break;
        }
    }
    // Reached by an oversized file and by a failed decode; `data` stays unset in both cases.
    result.status = LoadStatus::Unreadable;
    if (setAside) {
        // An empty `keptAs` beside Unreadable means the bytes have no known copy, so a caller
        // should check it before saving over the path.
        result.keptAs = KeepAside(dataDir, result.error);
    } else {
        spdlog::warn("save: {} holds no readable record ({}); left in place for the folder's owner", path,
                     result.error);
    }
    return result;
}

}  // namespace game
