/*
 * Records a session as lines of JSON and checks a replay against them. InputRecorder writes the
 * header on construction, a line per input event once attached, batches of part hashes through
 * AfterStep, and an end line from End; a crash handler can add a last line of its own. For a
 * replay, ReplayMismatch compares the content, PinClock ties the date to world time, ReplayFeed
 * posts events before a step and compares hashes after it, and CompareReplay judges the final
 * hash. The crash handler's state is global, so one recorder at a time can be attached.
 */
#include "app/Recording.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "app/StateHash.hpp"
#include "game/data/SaveLoad.hpp"
#include "platform/Engine.hpp"
#include "platform/codec/NrbfFormat.hpp"
#include "platform/content/ContentPaths.hpp"
#include "platform/core/Hasher.hpp"
#include "platform/files/FileRead.hpp"
#include "platform/files/FileWrite.hpp"
#include "platform/run/Clock.hpp"
#include "platform/services/SettingsFile.hpp"

namespace app {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Kind = platform::Input::Kind;

namespace {

// Save bytes are arbitrary, and the JSON library throws when dumping a string that is not UTF-8,
// so they travel as hex. The loop takes unsigned char because a negative char would print a sign:
// byte 0xab must give "ab", not "-55".
std::string ToHex(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) out += fmt::format("{:02x}", c);
    return out;
}

// ---- the crash line --------------------------------------------------------------------
// A signal handler can reach nothing but statics: the one recorder that asked for it, as a file
// descriptor, and the clock of the world it records.
int crashFd = -1;
// Points at the engine's live step count, so the handler reads the frame of the crash, not that of
// the attach.
const std::int64_t* crashFrame = nullptr;
struct sigaction previous[4];
constexpr int kCrashSignals[4] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL};

// Keeps to calls allowed in a signal handler: write, sigaction and raise. The number is formatted
// by hand, since allocating or printf could deadlock on a lock the crashed code holds.
void OnCrash(int sig) {
    if (crashFd >= 0) {
        char line[64] = "{\"end\":\"crash\",\"frame\":";
        std::size_t n = sizeof("{\"end\":\"crash\",\"frame\":") - 1;
        std::int64_t f = crashFrame ? *crashFrame : 0;
        char digits[24];
        int d = 0;
        // Digits come out backwards and are copied in reverse: 120 gives 0, 2, 1. The do loop
        // makes frame 0 print as "0".
        do digits[d++] = static_cast<char>('0' + f % 10), f /= 10;
        while (f > 0 && d < 20);
        while (d > 0) line[n++] = digits[--d];
        line[n++] = '}';
        line[n++] = '\n';
        [[maybe_unused]] const auto written = ::write(crashFd, line, n);
        crashFd = -1;
    }
    // Hand the signal on to whoever had it before (the sanitizers' report, or the default death).
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == sig) sigaction(sig, &previous[i], nullptr);
    // The signal is blocked while this handler runs, so the raise takes effect on return and
    // reaches the handler just restored.
    std::raise(sig);
}

// Needs a ReleaseCrashes before the next call: a second one in a row would save OnCrash itself as
// the previous handler, and the signal would keep coming back to it.
void CatchCrashes(int fd, const std::int64_t* frame) {
    crashFd = fd;
    crashFrame = frame;
    struct sigaction sa {};
    sa.sa_handler = OnCrash;
    sigemptyset(&sa.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &sa, &previous[i]);
}

void ReleaseCrashes() {
    // Nothing is installed, so nothing is put back; a repeated call would otherwise undo handlers
    // set by others since.
    if (crashFrame == nullptr && crashFd < 0) return;
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        sigaction(kCrashSignals[i], &previous[i], nullptr);
    crashFd = -1;
    crashFrame = nullptr;
}

Json EventJson(std::int64_t frame, const platform::Input::Event& e) {
    Json j{{"frame", frame}};
    switch (e.kind) {
        case Kind::PointerDown:
            j["down"] = {e.position.x, e.position.y};
            break;
        case Kind::PointerUp:
            j["up"] = {e.position.x, e.position.y};
            break;
        case Kind::KeyDown:
            j["keyDown"] = e.key;
            break;
        case Kind::KeyUp:
            j["keyUp"] = e.key;
            break;
        case Kind::Focus:
            j["focus"] = e.focused;
            break;
        case Kind::PointerMove:
            j["move"] = {e.position.x, e.position.y};
            break;
        case Kind::Wheel:
            j["wheel"] = {e.position.x, e.position.y, e.amount};
            break;
    }
    return j;
}

}  // namespace

// Hashes each file's relative path and bytes, so a rename counts as a change while moving the
// whole folder does not. Returns an empty string on failure, with the reason in error when that is
// not null.
std::string ContentVersion(const std::string& contentDir, std::string* error) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Anything but a folder must be a file that can be read (a FIFO would hang, a device never end).
        if (!it->is_directory(ec)) files.push_back(it->path().lexically_relative(contentDir));
    }
    if (ec) {
        if (error) *error = "cannot list the content folder " + contentDir + ": " + ec.message();
        return {};
    }
    // Directory order is unspecified; sorting makes the same content give the same hash.
    std::sort(files.begin(), files.end());
    platform::Hasher h;
    for (const fs::path& f : files) {
        const std::string path = (fs::path(contentDir) / f).string();
        const auto read = platform::files::ReadTextFile(path, platform::kContentReadLimits);
        if (!read.ok()) {
            if (error) *error = path + ": " + read.why;
            return {};
        }
        h.Add(std::string_view(f.generic_string()));
        h.Add(std::string_view(read.bytes));
    }
    return HashText(h.value());
}

std::optional<std::string> ReplayMismatch(const Recording& r, const std::string& contentDir) {
    std::string error;
    const std::string now = ContentVersion(contentDir, &error);
    if (now.empty()) return "the content cannot be read: " + error;
    if (now == r.header.content) return std::nullopt;
    return "the content changed since the recording (content version " + r.header.content + " then, " + now +
           " now); the replay would not be the recorded session";
}

// A hash is compared only when the run got as far as the recording and the end line holds one.
// Stopped at frame 600 of 900, the hashes would differ without any fault, hence Unchecked and not
// Differs.
ReplayOutcome CompareReplay(const Recording& r, std::int64_t frame, const std::string& hash) {
    if (frame < r.LastFrame())
        return {ReplayCheck::Unchecked,
                fmt::format("stopped at frame {}, before the recording's end at frame {}; the world hash is "
                            "not checked",
                            frame, r.LastFrame())};
    if (!r.end)
        return {ReplayCheck::Unchecked,
                fmt::format("the recording has no end line (cut off after frame {}); it played to there, but "
                            "holds no world hash to check",
                            r.LastFrame())};
    if (r.end->hash.empty())
        return {ReplayCheck::Unchecked,
                fmt::format("the recording's end line (\"{}\" at frame {}) holds no world hash to check",
                            r.end->why, r.end->frame)};
    if (r.end->hash != hash)
        return {ReplayCheck::Differs,
                fmt::format("ended on hash {}, the recording on {}", hash, r.end->hash)};
    return {ReplayCheck::Same, {}};
}

// The override keeps a pointer to the world, so the world must outlive its use. Dates then follow
// simulated time: after 2 s of world time the clock reads startTicks plus two seconds of ticks,
// however long the run really took.
void PinClock(platform::Engine& engine, long long startTicks) {
    const platform::World* world = &engine.world();
    engine.clock().Override([world, startTicks] {
        // Worked out in doubles and held at the calendar's last tick: no start and no length of play
        // overflows the clock.
        const double ticks = static_cast<double>(startTicks) +
                             world->time().time * static_cast<double>(platform::DateTime::kTicksPerSecond);
        const double last = static_cast<double>(platform::DateTime::kMaxTicks);
        return platform::DateTime{
            ticks >= last ? platform::DateTime::kMaxTicks : static_cast<std::int64_t>(std::max(ticks, 0.0)),
            platform::DateTimeKind::Local};
    });
}

namespace {

// Device and inode find a hard link, which comparing paths would miss. False when either file does
// not exist yet.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

// Belongs before the making of an InputRecorder, whose open truncates the file at once. No value
// means no problem was found.
std::optional<std::string> RecordingPathProblem(const std::string& path,
                                                const std::vector<std::string>& dataDirs) {
    if (path.empty()) return "an empty path; name a file or leave --record out";
    std::error_code ec;
    // Links resolved, so a link into the folder, or "dir/../data.dat", counts where it leads.
    const fs::path where = fs::weakly_canonical(fs::absolute(path, ec), ec);
    for (const std::string& dir : dataDirs) {
        if (dir.empty()) continue;
        std::error_code dirEc;
        const fs::path folder = fs::weakly_canonical(fs::absolute(dir, dirEc), dirEc);
        // With the folder /g/data, /g/data/a/rec gives a/rec and is refused, while /g/rec gives
        // ../rec and passes this test.
        const auto rel = where.lexically_relative(folder);
        if (!ec && !dirEc && !rel.empty() && *rel.begin() != ".." && rel != ".")
            return "'" + path + "' is in the data folder " + dir +
                   ", beside the save and the settings; record somewhere else";
        for (const std::string& kept :
             {game::SaveLoad::PathFor(dir), dir + "/" + platform::SettingsFile::kFileName})
            if (SameFile(path, kept))
                return "'" + path + "' is the same file as " + kept + "; record somewhere else";
    }
    return std::nullopt;
}

std::string ReadSave(const std::string& dataDir) {
    // As the store reads it: what it would refuse or set aside starts the run from no file.
    auto r = platform::files::ReadTextFile(game::SaveLoad::PathFor(dataDir),
                                           {.maxBytes = platform::nrbf::kMaxInputBytes, .followLinks = true});
    return r.ok() ? std::move(r.bytes) : std::string{};
}

// Empty bytes stand for a run begun without a save, as ReadSave returns them: nothing is written,
// and a file already there stays.
bool WriteSave(const std::string& dataDir, const std::string& bytes) {
    if (bytes.empty()) return true;
    // As the game saves: a link at data.dat is replaced, never written through.
    return game::SaveLoad::SaveBytes(
               std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), dataDir) == 0;
}

// ---- recorder ------------------------------------------------------------------------

InputRecorder::InputRecorder(const std::string& path, const RecordingHeader& header) : path_(path) {
    // O_NONBLOCK: a FIFO nobody reads is refused at once instead of hanging the start.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = "cannot write the recording " + path + ": " + std::strerror(errno);
        return;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    // The descriptor blocks again by now, so a slow pipe reader makes a write wait instead of
    // failing.
    Write(Json{{"recording", 2},
               {"build", header.build},
               {"seed", header.seed},
               {"fixedDt", header.fixedDt},
               {"content", header.content},
               {"clock", header.clockTicks},
               {"save", ToHex(header.save)},
               {"noAds", header.noAds},
               {"adsCloseThemselves", header.adsCloseThemselves}}
              .dump());
}

// Without End, neither an end line nor the pending hashes are written, so the recording counts as
// cut off.
InputRecorder::~InputRecorder() {
    Detach();
    if (fd_ >= 0) ::close(fd_);
}

// Every line reaches the file at once: a crash on the next frame must not lose it. The first failed
// write (a full disk, /dev/full) is said at once and ends the recording; the run's exit says it again.
void InputRecorder::Write(const std::string& line) {
    if (fd_ < 0 || failed()) return;
    if (platform::files::WriteAll(fd_, line + '\n')) return;
    writeFailed_ = true;
    error_ = "writing the recording " + path_ + " failed (" + std::strerror(errno) +
             "); it ends before frame " + std::to_string(engine_ ? engine_->stepCount() : 0);
    spdlog::error("record: {}", error_);
    ReleaseCrashes();  // nothing more goes to the file, the crash line neither
}

// The engine must stay alive until Detach or End, as the observer and the crash handler hold a
// pointer into it; the observer also holds this recorder.
void InputRecorder::Attach(platform::Engine& engine) {
    Detach();
    engine_ = &engine;
    const std::int64_t* frame = &engine.stepCount();
    engine.input().SetObserver(
        [this, frame](const platform::Input::Event& e) { Write(EventJson(*frame, e).dump()); });
    if (fd_ >= 0 && !failed()) CatchCrashes(fd_, frame);
}

void InputRecorder::Detach() {
    if (!engine_) return;
    engine_->input().SetObserver(nullptr);
    engine_ = nullptr;
    ReleaseCrashes();
}

// Frames must come one after another: a line stores its first frame and a list, so a gap would
// shift the later hashes in it. A crash loses the hashes not yet written, but not the input lines.
void InputRecorder::AfterStep(std::int64_t frame, const PartHashes& parts) {
    if (hashes_.empty()) hashesFrom_ = frame;
    hashes_.push_back(BitsOf(parts));
    if (hashes_.size() >= kFramesPerHashLine) WriteHashes();
}

void InputRecorder::WriteHashes() {
    if (hashes_.empty()) return;
    Write(HashLine(hashesFrom_, hashes_));
    hashes_.clear();
}

void InputRecorder::End(const RecordingEnd& end) {
    // Comes first, so neither an input event nor a crash line can follow the end line or use the
    // closed descriptor.
    Detach();
    WriteHashes();
    Json j{{"end", end.why}, {"frame", end.frame}};
    if (!end.hash.empty()) j["hash"] = end.hash;
    Write(j.dump());
    // A close can report a write error held back until then; an earlier error is kept.
    if (fd_ >= 0 && ::close(fd_) != 0 && !failed()) {
        writeFailed_ = true;
        error_ = "closing the recording " + path_ + " failed (" + std::strerror(errno) + ")";
    }
    fd_ = -1;
}

// ---- replay --------------------------------------------------------------------------

void ReplayFeed::BeforeStep(platform::Engine& engine) {
    // With 4 steps done, the events of frame 5 and any left from before are posted. next_ never
    // goes back, so events must be sorted by frame, and each is posted once.
    const std::int64_t coming = engine.stepCount() + 1;
    const auto& events = recording_.events;
    for (; next_ < events.size() && events[next_].frame <= coming; ++next_)
        engine.input().Post(events[next_].event);
}

std::optional<Divergence> ReplayFeed::AfterStep(std::int64_t frame, const PartHashes& parts) {
    // After the first difference later ones tend to follow from it, so one is reported per replay.
    if (diverged_) return std::nullopt;
    const FrameBits* then = recording_.hashes.At(frame);
    if (!then) return std::nullopt;
    auto d = Compare(frame, *then, BitsOf(parts));
    diverged_ = d.has_value();
    return d;
}

std::string DivergenceMessage(const Recording& r, const Divergence& d, const std::string& build) {
    const std::string& made = r.header.build;
    // With the same build on both sides, changed code is ruled out as the cause.
    const std::string builds =
        made == build
            ? fmt::format("recorded and replayed with the same build ({}): a determinism fault", build)
        : made.empty()
            ? fmt::format("recorded with a build that did not name itself, replayed with {}", build)
            : fmt::format("recorded with {}, replayed with {}", made, build);
    return fmt::format("the replay first differs from the recording at {}; {}", DivergenceText(d), builds);
}

bool ReplayFeed::done(const platform::Engine& engine) const {
    return engine.stepCount() >= recording_.LastFrame() && next_ >= recording_.events.size();
}

}  // namespace app
