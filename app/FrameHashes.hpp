// A run's state, frame by frame, as the four part hashes of app/StateHash.hpp: the trace file that
// --hash-trace writes (one text line a frame, for comparing two builds' runs), and the blocks a recording
// carries (32 bits of each part for each frame), against which a replay finds the first frame and the
// part in which it drifted from the recorded run. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/StateHash.hpp"

namespace app {

// ---- the trace file ----------------------------------------------------------------------
// "# <build>" first, then "<frame> <physics> <tweens> <objects> <record>" (16 hex digits each) for
// every frame, flushed as it goes, so a run that crashes leaves its trace up to there.
class HashTrace {
public:
    HashTrace(const std::string& path, const std::string& build);
    ~HashTrace();
    HashTrace(const HashTrace&) = delete;
    HashTrace& operator=(const HashTrace&) = delete;

    bool ok() const { return file_ != nullptr && error_.empty(); }
    const std::string& error() const { return error_; }
    void Write(std::int64_t frame, const PartHashes& parts);

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    std::string error_;
};

// ---- in a recording -------------------------------------------------------------------------
// One frame's parts as a recording keeps them: the low 32 bits of each. A chance match of a drifted part
// hides it for a frame at most (one in four billion); the next frames name it.
using FrameBits = std::array<std::uint32_t, 4>;
FrameBits BitsOf(const PartHashes& parts);

// The recorder writes a line every this many frames (and the rest before the end line).
inline constexpr std::size_t kFramesPerHashLine = 60;

// The hashes of consecutive frames from `first` on.
struct FrameHashes {
    std::int64_t first = 1;
    std::vector<FrameBits> frames{};
    // The frame's recorded parts; null when the recording holds none for it.
    const FrameBits* At(std::int64_t frame) const;
};

// {"hashes":<first frame>,"physics":"<8 hex digits a frame>","tweens":...,"objects":...,"record":...}
std::string HashLine(std::int64_t first, const std::vector<FrameBits>& frames);

// Where a replay first differed from its recording: the frame, and every part that differs there.
struct Divergence {
    std::int64_t frame = 0;
    std::vector<Part> parts{};
};
// The parts of `now` that differ from the recorded `then`; nullopt when all agree.
std::optional<Divergence> Compare(std::int64_t frame, const FrameBits& then, const FrameBits& now);
// "frame 120, in physics (and objects)"
std::string DivergenceText(const Divergence& d);

}  // namespace app
