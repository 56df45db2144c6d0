/*
 * Writes a play session as one JSON object a line and reads it back for a replay: a header with
 * the starting state, input events stamped with the engine's step count, then an end line. Attach
 * connects InputRecorder to the input observer and the crash signals; from then on each event is
 * written and flushed, and a fatal signal adds a last line through the same descriptor. For a
 * replay, ReadRecording parses the file, ReplayMismatch compares the content hash, and ReplayFeed
 * posts events ahead of the step they belong to. The crash state is static, so one attached
 * recorder at a time can own it.
 */
#include "app/Recording.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/StateHash.hpp"
#include "game/data/SaveLoad.hpp"
#include "platform/Engine.hpp"
#include "platform/core/Hasher.hpp"
#include "platform/services/Clock.hpp"

namespace app {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Kind = platform::Input::Kind;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The save may hold bytes that are not UTF-8, which dump refuses, so they go into the header as
// two lower-case hex digits a byte.
std::string ToHex(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) out += fmt::format("{:02x}", c);
    return out;
}

// Accepts what ToHex writes: an odd length or an upper-case digit gives nullopt, while an empty
// string decodes to empty bytes. For 4f, hi is 4 and lo is 15, giving byte 79.
std::optional<std::string> FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// ---- the crash line --------------------------------------------------------------------
// A signal handler can reach nothing but statics: the one recorder that asked for it, as a file
// descriptor, and the clock of the world it records.
int crashFd = -1;
const std::int64_t* crashFrame = nullptr;
struct sigaction previous[4];
constexpr int kCrashSignals[4] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL};

// Allocation and stdio are off limits in a signal handler, so the line is built in a stack buffer
// and leaves through write. The prefix has 23 characters, the number at most 20 and the ending 2,
// so at most 45 of the 64 are used.
void OnCrash(int sig) {
    if (crashFd >= 0) {
        char line[64] = "{\"end\":\"crash\",\"frame\":";
        std::size_t n = sizeof("{\"end\":\"crash\",\"frame\":") - 1;
        std::int64_t f = crashFrame ? *crashFrame : 0;
        char digits[24];
        int d = 0;
        // Digits come out lowest first, 307 as 7, 0, 3, and the next loop writes them backwards;
        // do-while gives a 0 for frame 0.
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
    // The signal is blocked while its handler runs, so the raised one waits and reaches the
    // restored handler once this returns.
    std::raise(sig);
}

// Sets the descriptor and frame before the handlers, which may fire at once. Needs ReleaseCrashes
// before a second call, or previous would hold OnCrash itself and the signal would be handed back
// here.
void CatchCrashes(int fd, const std::int64_t* frame) {
    crashFd = fd;
    crashFrame = frame;
    struct sigaction sa {};
    sa.sa_handler = OnCrash;
    sigemptyset(&sa.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &sa, &previous[i]);
}

void ReleaseCrashes() {
    // Without our handlers in place, previous is still zeroed or out of date and must not be
    // installed.
    if (crashFrame == nullptr && crashFd < 0) return;
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        sigaction(kCrashSignals[i], &previous[i], nullptr);
    crashFd = -1;
    crashFrame = nullptr;
}

// The one key besides frame names the kind, and EventFrom reads it back from that: a press at step
// count 12 becomes {"down":[100.0,200.5],"frame":12}.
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

// The first known key decides the kind, and a malformed value under it gives nullopt rather than a
// try at the next. The contains calls must come first: on a const object, operator[] with an
// absent key is undefined behaviour.
std::optional<platform::Input::Event> EventFrom(const Json& j) {
    platform::Input::Event e{.kind = Kind::PointerDown};
    const auto point = [&](const char* name, Kind kind) {
        const Json& p = j[name];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
        e.kind = kind;
        e.position = {p[0].get<float>(), p[1].get<float>()};
        return true;
    };
    if (j.contains("down")) return point("down", Kind::PointerDown) ? std::optional(e) : std::nullopt;
    if (j.contains("up")) return point("up", Kind::PointerUp) ? std::optional(e) : std::nullopt;
    if (j.contains("move")) return point("move", Kind::PointerMove) ? std::optional(e) : std::nullopt;
    if (j.contains("wheel")) {
        const Json& w = j["wheel"];
        if (!w.is_array() || w.size() != 3 || !w[0].is_number() || !w[1].is_number() || !w[2].is_number())
            return std::nullopt;
        e.kind = Kind::Wheel;
        e.position = {w[0].get<float>(), w[1].get<float>()};
        e.amount = w[2].get<float>();
        return e;
    }
    for (const auto& [name, kind] : {std::pair{"keyDown", Kind::KeyDown}, std::pair{"keyUp", Kind::KeyUp}})
        if (j.contains(name)) {
            if (!j[name].is_number_integer()) return std::nullopt;
            e.kind = kind;
            e.key = j[name].get<int>();
            return e;
        }
    if (j.contains("focus") && j["focus"].is_boolean()) {
        e.kind = Kind::Focus;
        e.focused = j["focus"].get<bool>();
        return e;
    }
    return std::nullopt;
}

std::optional<RecordingHeader> HeaderFrom(const Json& j) {
    if (!j.is_object() || j.value("recording", 0) != 1) return std::nullopt;
    RecordingHeader h;
    try {
        h.seed = j.at("seed").get<std::uint32_t>();
        h.fixedDt = j.at("fixedDt").get<float>();
        h.content = j.at("content").get<std::string>();
        h.clockTicks = j.at("clock").get<long long>();
        // These two may be absent and then count as false.
        h.noAds = j.value("noAds", false);
        h.adsCloseThemselves = j.value("adsCloseThemselves", false);
        const auto save = FromHex(j.at("save").get<std::string>());
        if (!save || h.fixedDt <= 0) return std::nullopt;
        h.save = *save;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
    return h;
}

}  // namespace

std::string ContentVersion(const std::string& contentDir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(contentDir, ec))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), contentDir, ec));
    // Sorted relative paths make the hash independent of directory order and of where the folder
    // lies; hashing names along with contents makes a rename count.
    std::sort(files.begin(), files.end());
    platform::Hasher h;
    for (const fs::path& f : files) {
        h.Add(std::string_view(f.generic_string()));
        h.Add(std::string_view(Slurp(fs::path(contentDir) / f)));
    }
    return HashText(h.value());
}

std::int64_t Recording::LastFrame() const {
    // An end line without a frame reads as 0, and then, as with no end line, the last event's
    // frame counts.
    if (end && end->frame > 0) return end->frame;
    return events.empty() ? 0 : events.back().frame;
}

std::optional<Recording> ReadRecording(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the recording " + path;
        return std::nullopt;
    }
    Recording r;
    std::string line;
    int number = 0;
    bool headerRead = false;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        const Json j = Json::parse(line, nullptr, false);
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (!headerRead) {
            const auto header = HeaderFrom(j);
            if (!header) {
                error = where + "not a rangeline recording header";
                return std::nullopt;
            }
            r.header = *header;
            headerRead = true;
            continue;
        }
        if (j.is_object() && j.contains("end") && j["end"].is_string()) {
            r.end = RecordingEnd{j["end"].get<std::string>(), j.value("frame", std::int64_t{0}),
                                 j.value("hash", std::string{})};
            break;
        }
        const auto event = j.is_object() && j.contains("frame") && j["frame"].is_number_integer()
                               ? EventFrom(j)
                               : std::nullopt;
        if (!event) {
            error = where + "not an input event: " + line;
            return std::nullopt;
        }
        const std::int64_t frame = j["frame"].get<std::int64_t>();
        // Equal frames are fine, since one step can take several events; going back is refused
        // because ReplayFeed walks the list once, forwards.
        if (!r.events.empty() && frame < r.events.back().frame) {
            error = where + "frame " + std::to_string(frame) + " comes after a later one";
            return std::nullopt;
        }
        r.events.push_back({frame, *event});
    }
    if (!headerRead) {
        error = path + ": empty recording";
        return std::nullopt;
    }
    return r;
}

std::optional<std::string> ReplayMismatch(const Recording& r, const std::string& contentDir) {
    const std::string now = ContentVersion(contentDir);
    if (now == r.header.content) return std::nullopt;
    return "the content changed since the recording (content version " + r.header.content + " then, " + now +
           " now); the replay would not be the recorded session";
}

void PinClock(platform::Engine& engine, long long startTicks) {
    const platform::World* world = &engine.world();
    engine.clock().Override([world, startTicks] {
        // At 1e7 ticks a second, 2.5 s of world time adds 25,000,000. The clock thus follows world
        // time and not real time, and the world must outlive the override.
        const auto elapsed = static_cast<long long>(world->time().time * 1e7);
        return platform::DateTime{startTicks + elapsed, platform::DateTimeKind::Local};
    });
}

std::string ReadSave(const std::string& dataDir) {
    const fs::path p = game::SaveLoad::PathFor(dataDir);
    std::error_code ec;
    return fs::exists(p, ec) ? Slurp(p) : std::string{};
}

bool WriteSave(const std::string& dataDir, const std::string& bytes) {
    // Empty bytes stand for no save, as ReadSave returns for a missing file; nothing is written
    // then.
    if (bytes.empty()) return true;
    std::ofstream out(game::SaveLoad::PathFor(dataDir), std::ios::binary);
    out << bytes;
    // Buffered write errors show up at the flush, so success is judged after it; a failed open
    // gives false too.
    return static_cast<bool>(out.flush());
}

// ---- recorder ------------------------------------------------------------------------

InputRecorder::InputRecorder(const std::string& path, const RecordingHeader& header) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error_ = "cannot write the recording " + path;
        return;
    }
    Write(Json{{"recording", 1},
               {"seed", header.seed},
               {"fixedDt", header.fixedDt},
               {"content", header.content},
               {"clock", header.clockTicks},
               {"save", ToHex(header.save)},
               {"noAds", header.noAds},
               {"adsCloseThemselves", header.adsCloseThemselves}}
              .dump());
}

InputRecorder::~InputRecorder() {
    // Must precede fclose: the observer holds this recorder, and the crash handler its descriptor.
    Detach();
    if (file_) std::fclose(file_);
}

void InputRecorder::Write(const std::string& line) {
    if (!file_) return;
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    // Every line reaches the file at once: a crash on the next frame must not lose it.
    std::fflush(file_);
}

void InputRecorder::Attach(platform::Engine& engine) {
    Detach();
    engine_ = &engine;
    // Points at the live counter, so an event or a crash gets the count of its own moment; the
    // engine must stay alive until Detach.
    const std::int64_t* frame = &engine.stepCount();
    engine.input().SetObserver(
        [this, frame](const platform::Input::Event& e) { Write(EventJson(*frame, e).dump()); });
    if (file_) CatchCrashes(fileno(file_), frame);
}

void InputRecorder::Detach() {
    if (!engine_) return;
    engine_->input().SetObserver(nullptr);
    engine_ = nullptr;
    ReleaseCrashes();
}

void InputRecorder::End(const RecordingEnd& end) {
    // Detaching first keeps a later input or crash from adding a line after the end.
    Detach();
    Json j{{"end", end.why}, {"frame", end.frame}};
    if (!end.hash.empty()) j["hash"] = end.hash;
    Write(j.dump());
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

// ---- replay --------------------------------------------------------------------------

void ReplayFeed::BeforeStep(platform::Engine& engine) {
    // With stepCount at 41, step 42 is coming, and events of frame 42 or earlier not yet posted go
    // in now.
    const std::int64_t coming = engine.stepCount() + 1;
    const auto& events = recording_.events;
    for (; next_ < events.size() && events[next_].frame <= coming; ++next_)
        engine.input().Post(events[next_].event);
}

bool ReplayFeed::done(const platform::Engine& engine) const {
    // Both must hold: with the last event at 300 and the end at 450, the replay runs the idle 150
    // steps as well.
    return engine.stepCount() >= recording_.LastFrame() && next_ >= recording_.events.size();
}

}  // namespace app
