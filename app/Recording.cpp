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
#include "platform/services/Clock.hpp"
#include "platform/services/SettingsFile.hpp"

namespace app {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Kind = platform::Input::Kind;

namespace {

std::string ToHex(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) out += fmt::format("{:02x}", c);
    return out;
}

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

void OnCrash(int sig) {
    if (crashFd >= 0) {
        char line[64] = "{\"end\":\"crash\",\"frame\":";
        std::size_t n = sizeof("{\"end\":\"crash\",\"frame\":") - 1;
        std::int64_t f = crashFrame ? *crashFrame : 0;
        char digits[24];
        int d = 0;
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
    std::raise(sig);
}

void CatchCrashes(int fd, const std::int64_t* frame) {
    crashFd = fd;
    crashFrame = frame;
    struct sigaction sa {};
    sa.sa_handler = OnCrash;
    sigemptyset(&sa.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &sa, &previous[i]);
}

void ReleaseCrashes() {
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

std::int64_t Recording::LastFrame() const {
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
    std::string error;
    const std::string now = ContentVersion(contentDir, &error);
    if (now.empty()) return "the content cannot be read: " + error;
    if (now == r.header.content) return std::nullopt;
    return "the content changed since the recording (content version " + r.header.content + " then, " + now +
           " now); the replay would not be the recorded session";
}

void PinClock(platform::Engine& engine, long long startTicks) {
    const platform::World* world = &engine.world();
    engine.clock().Override([world, startTicks] {
        const auto elapsed = static_cast<long long>(world->time().time * 1e7);
        return platform::DateTime{startTicks + elapsed, platform::DateTimeKind::Local};
    });
}

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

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

void InputRecorder::End(const RecordingEnd& end) {
    Detach();
    Json j{{"end", end.why}, {"frame", end.frame}};
    if (!end.hash.empty()) j["hash"] = end.hash;
    Write(j.dump());
    if (fd_ >= 0 && ::close(fd_) != 0 && !failed()) {
        writeFailed_ = true;
        error_ = "closing the recording " + path_ + " failed (" + std::strerror(errno) + ")";
    }
    fd_ = -1;
}

// ---- replay --------------------------------------------------------------------------

void ReplayFeed::BeforeStep(platform::Engine& engine) {
    const std::int64_t coming = engine.stepCount() + 1;
    const auto& events = recording_.events;
    for (; next_ < events.size() && events[next_].frame <= coming; ++next_)
        engine.input().Post(events[next_].event);
}

bool ReplayFeed::done(const platform::Engine& engine) const {
    return engine.stepCount() >= recording_.LastFrame() && next_ >= recording_.events.size();
}

}  // namespace app
