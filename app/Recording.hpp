// Session recordings: every input event the engine routes, by frame of the loop (Engine::stepCount, which
// counts paused frames too, so an ad's countdown or a pause lasts as long in the replay), plus what a
// replay needs to start from the same place (seed, fixed step, content version, start clock, the save
// record's bytes), the build that made it, and the state's part hashes frame by frame (app/FrameHashes),
// as a JSON-lines file. The recorder writes and flushes each line as it happens, so a
// crash or a content error leaves a complete file up to that frame. Main thread only (the crash line
// excepted).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/FrameHashes.hpp"
#include "platform/input/Input.hpp"

namespace platform {
class Engine;
}

namespace app {

// A hash of every file under the content folder (paths and bytes), sixteen hex digits; empty (with
// `error` set when given) when one cannot be read: no regular file, or over the content size cap.
std::string ContentVersion(const std::string& contentDir, std::string* error = nullptr);

// Why `path` must not take a recording: it is in one of the data folders (the save, the settings and
// the analytics live there) or is the same file as a save or settings file; nullopt when it may.
std::optional<std::string> RecordingPathProblem(const std::string& path,
                                                const std::vector<std::string>& dataDirs);

struct RecordingHeader {
    std::uint32_t seed = 1;
    float fixedDt = 1.0f / 60.0f;
    std::string content{};            // ContentVersion at the start
    long long clockTicks = 0;         // the local clock when the run began; it then follows game time
    std::string save{};               // the save file's bytes ("" when there was none)
    bool noAds = false;               // the interstitial service never loaded an ad
    bool adsCloseThemselves = false;  // ads closed without a tap (headless, bot)
    std::string build{};              // BuildName() of the recording program; "" in recordings before it
};

struct RecordedEvent {
    std::int64_t frame = 0;  // the loop's frame whose input dispatch routed it, paused or not
    platform::Input::Event event;
};

// The last frame a recording may name: over two years of play at 60 frames a second.
inline constexpr std::int64_t kMaxFrame = 0xFFFF'FFFF;

struct RecordingEnd {
    std::string why;  // "quit", "finished", "error", "crash"
    std::int64_t frame = 0;
    std::string hash{};  // empty after a crash
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedEvent> events{};
    FrameHashes hashes{};  // none in recordings made before they were written
    std::optional<RecordingEnd> end{};
    // The last frame worth replaying: the end line's, else the last event's.
    std::int64_t LastFrame() const {
        if (end) return end->frame;
        return events.empty() ? 0 : events.back().frame;
    }
};

// Reads a recording; nullopt with `error` set when the file is missing or a line is not understood.
std::optional<Recording> ReadRecording(const std::string& path, std::string& error);
// The same from the file's text: `error` names `name`, the line and the field at fault.
std::optional<Recording> ParseRecording(std::string_view text, const std::string& name, std::string& error);

// Why a replay of `r` against this content would not be the recorded session; nullopt when it would.
std::optional<std::string> ReplayMismatch(const Recording& r, const std::string& contentDir);

// How a replay that stopped at `frame` on `hash` compares with its recording. Unchecked when the recording
// holds no hash for that frame: cut off without its end line, an end line without a hash (a crash), or
// the replay stopped before the recording's end.
enum class ReplayCheck { Same, Differs, Unchecked };
struct ReplayOutcome {
    ReplayCheck check;
    std::string message;  // what to tell the user; empty when the hashes agree
};
ReplayOutcome CompareReplay(const Recording& r, std::int64_t frame, const std::string& hash);

// The local clock of a recorded run: the start time plus the game time, so both runs see the same days.
void PinClock(platform::Engine& engine, long long startTicks);

// The save file's bytes in `dataDir` ("" when there is none); WriteSave puts them back.
std::string ReadSave(const std::string& dataDir);
bool WriteSave(const std::string& dataDir, const std::string& bytes);

class InputRecorder {
public:
    // Opens `path` for writing and writes the header; check ok() and error().
    InputRecorder(const std::string& path, const RecordingHeader& header);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Opened and every line so far written.
    bool ok() const { return fd_ >= 0 && !writeFailed_; }
    // A write failed (the disk is full, say): the file ends early. Said once at once; error() says why.
    bool failed() const { return writeFailed_; }
    const std::string& error() const { return error_; }
    // Observes the engine's input from now on; the engine must outlive the recorder's attachment.
    void Attach(platform::Engine& engine);
    void Detach();
    // The state's parts after the frame `frame` ran; they go out a line per kFramesPerHashLine frames.
    void AfterStep(std::int64_t frame, const PartHashes& parts);
    // The last line: why the run ended, its frame and hash. Nothing is written after it.
    void End(const RecordingEnd& end);

private:
    void Write(const std::string& line);
    void WriteHashes();

    std::string path_;
    std::int64_t hashesFrom_ = 0;
    std::vector<FrameBits> hashes_;
    int fd_ = -1;
    bool writeFailed_ = false;
    std::string error_;
    platform::Engine* engine_ = nullptr;
};

// Posts the recorded events into an engine's input just before the frame that routed them, and checks
// the state after each frame against the recorded one.
class ReplayFeed {
public:
    explicit ReplayFeed(const Recording& r) : recording_(r) {}
    // Call before each Step.
    void BeforeStep(platform::Engine& engine);
    // Call after each Step: the first frame whose parts differ from the recording's, once; nullopt
    // while they agree or where the recording holds no hashes.
    std::optional<Divergence> AfterStep(std::int64_t frame, const PartHashes& parts);
    bool done(const platform::Engine& engine) const;

private:
    const Recording& recording_;
    std::size_t next_ = 0;
    bool diverged_ = false;
};

// What a replay that drifted from its recording says: the frame, the parts, and the two builds.
std::string DivergenceMessage(const Recording& r, const Divergence& d, const std::string& build);

}  // namespace app
