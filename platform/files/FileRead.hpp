// The one way to read a file the program did not write itself (the save, settings, content, recordings):
// regular files only, a size cap, no waiting on a FIFO or device (the type is checked before opening and
// the open never blocks), and links followed only when the caller allows it. Includes no other room;
// any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::files {

struct ReadLimits {
    std::uint64_t maxBytes = 0;  // a larger file is refused as TooLarge, unread
    bool followLinks = false;    // else a link, even to a regular file, is refused as NotRegular
};

enum class ReadError : std::uint8_t {
    None,
    Missing,     // nothing at the path (or a link to nothing, when links are followed)
    NotRegular,  // a directory, FIFO, device, socket, or a link where links are not followed
    TooLarge,    // a regular file over the cap
    Failed,      // it could not be looked at, opened or read (permissions, descriptors, I/O)
};

template <typename Bytes>
struct ReadResult {
    Bytes bytes;  // the file's bytes when error is None
    ReadError error = ReadError::None;
    std::string why;  // for the log, when error is not None: "it is not a regular file", ...

    bool ok() const { return error == ReadError::None; }
};

ReadResult<std::vector<std::uint8_t>> ReadFile(const std::string& path, const ReadLimits& limits);
// The same, as text (no check of the encoding).
ReadResult<std::string> ReadTextFile(const std::string& path, const ReadLimits& limits);

}  // namespace platform::files
