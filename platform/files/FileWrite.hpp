// The one way to write a file: WriteFileAtomically puts the whole content in a new temporary file of a
// unique name beside the target (created exclusively, so never through a planted link or into a FIFO),
// flushes it to disk, renames it over the target and flushes the folder, so a crash leaves the old file
// or the new one, never a mix. OpenForAppend and WriteAll serve files that grow line by line. Includes
// no other room; any thread, one writer per target at a time.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::files {

constexpr const char* kTempSuffix = ".tmp";

// Whether a write must outlast a crash of the machine. Scratch is for folders a run makes for itself
// and removes at its end (the bot's and the report's temporaries): the temporary and the rename are the
// same, only the flushes to disk are left out. A player's files are always Lasting.
enum class Durability : std::uint8_t { Lasting, Scratch };

struct WriteOutcome {
    int error = 0;             // 0 on success, else the errno of the step that failed
    bool tempWritten = false;  // a failure with this set came in the rename, else in writing `temp`
    std::string temp;          // the temporary file's name (gone again after a failure)

    bool ok() const { return error == 0; }
};

// Replaces `path` with `bytes`. First removes the temporaries a killed writer of the same target left
// ("<path>.tmp", "<path>.tmp.*"); on failure the old file is left as it was and nothing is left behind.
WriteOutcome WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                 Durability durability = Durability::Lasting);
WriteOutcome WriteFileAtomically(const std::string& path, std::string_view text,
                                 Durability durability = Durability::Lasting);

// Opens `path` for appending, creating it (0644); a link (at the file or at the folder holding it) or
// anything but a regular file is refused and a FIFO never blocks. The descriptor, or -1 with errno set
// (ELOOP or ENOTDIR for a link, EINVAL for a non-file).
int OpenForAppend(const std::string& path);
// Writes every byte to `fd`, retrying short writes; false with errno set (a zero-byte write as EIO).
bool WriteAll(int fd, std::span<const std::uint8_t> bytes);
bool WriteAll(int fd, std::string_view text);

// Makes renames and creations in `dir` durable (in a browser also queues the store's copy, see
// FileStore.hpp); false with errno set.
bool SyncDirectory(const std::string& dir);

// How many flushes to disk (of a file or a folder) this process has asked for: tests tell a lasting
// write from a scratch one by it.
std::uint64_t DiskFlushes();

// The folder part of `path` ("." when it has none).
std::string FolderOf(const std::string& path);

}  // namespace platform::files
