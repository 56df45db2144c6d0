// Reads a recording back: every line is one the recorder writes, every field of it has its type and
// range checked, and anything else is refused with one message naming the line and the field. Nothing
// here throws: a recording is a file the user hands us.
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Recording.hpp"
#include "app/RunOptions.hpp"
#include "platform/codec/DateTime.hpp"
#include "platform/codec/NrbfFormat.hpp"
#include "platform/content/FieldRange.hpp"
#include "platform/content/JsonFieldReader.hpp"
#include "platform/files/FileRead.hpp"

namespace app {

namespace {

using Json = nlohmann::json;
using Kind = platform::Input::Kind;

// Decodes two digits to a byte, the high one first: "4a" gives 4 * 16 + 10 = 74. An odd length or
// a character outside 0-9 and a-f, capitals included, gives nullopt. An empty text decodes to an
// empty string, which is the header's way of saying there was no save file.
std::optional<std::string> FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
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

// 256 shifted left by 20 is 268,435,456 bytes, which fits an unsigned int before it is widened.
constexpr std::uint64_t kMaxRecordingBytes = 256u << 20;
constexpr std::size_t kMaxBuildName = 200;
// The recorder writes kFramesPerHashLine frames a line; a reader takes up to this many.
constexpr std::size_t kMaxFramesPerHashLine = 1000;

// Capitals and any length but 16 fail, the empty text too, so a caller that allows a missing hash
// has to test for that first.
bool IsHashText(const std::string& s) {
    return s.size() == 16 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The fields of one line, each taken with its type and range; the first fault is kept as the line's
// error and every later take fails at once. Keys nobody took are reported by Finish.
class LineFields {
public:
    // Only a reference is kept, so the parsed line must outlive this object.
    explicit LineFields(const Json& line) : line_(line) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Neither takes the key nor records a fault. Written as !Has(key) || Text(key, ...), it makes
    // a field optional: when absent, the target keeps its default.
    bool Has(const char* key) const { return line_.contains(key); }

    // An integer in [min, max], compared as integers so that 2^64 - 1 is not taken for -1.
    bool Integer(const char* key, std::int64_t min, std::int64_t max, std::int64_t& out) {
        const Json* j = Take(key);
        if (!j) return false;
        bool inside = false;
        if (j->is_number_unsigned()) {
            const auto u = j->get<std::uint64_t>();
            // A negative max is ruled out first, because cast to unsigned it would become huge and
            // let nearly everything in. Once u is at most max it fits a signed 64-bit integer, so
            // the cast for the comparison with min loses nothing.
            inside = max >= 0 && u <= static_cast<std::uint64_t>(max) && static_cast<std::int64_t>(u) >= min;
        } else if (j->is_number_integer()) {
            // The parser stores whole numbers without a minus sign as unsigned, so the values that
            // get here are negative. A number written with a fraction or an exponent is a float
            // and matches neither branch.
            const auto s = j->get<std::int64_t>();
            inside = s >= min && s <= max;
        }
        if (!inside) return Fail(key, fmt::format("an integer from {} to {}", min, max), *j);
        out = j->get<std::int64_t>();
        return true;
    }
    bool Number(const char* key, platform::Range range, double& out) {
        const Json* j = Take(key);
        if (!j) return false;
        if (!j->is_number() || !range.Holds(j->get<double>()))
            return Fail(key, "a number " + range.Text(), *j);
        out = j->get<double>();
        return true;
    }
    // The size is that of the decoded string in bytes, so a character outside ASCII counts more
    // than once.
    bool Text(const char* key, std::size_t maxSize, std::string& out) {
        const Json* j = Take(key);
        if (!j) return false;
        if (!j->is_string() || j->get_ref<const std::string&>().size() > maxSize)
            return Fail(key, fmt::format("a text of at most {} characters", maxSize), *j);
        out = j->get<std::string>();
        return true;
    }
    bool Bool(const char* key, bool& out) {
        const Json* j = Take(key);
        if (!j) return false;
        if (!j->is_boolean()) return Fail(key, "true or false", *j);
        out = j->get<bool>();
        return true;
    }
    // A list of `n` numbers, each a float in the range of any outside number.
    bool Numbers(const char* key, int n, float* out) {
        const Json* j = Take(key);
        if (!j) return false;
        // Type and length are tested before ReadVector, which is thus only asked to read a list of
        // exactly n elements.
        if (!j->is_array() || j->size() != static_cast<std::size_t>(n) ||
            !platform::JsonFieldReader::ReadVector(*j, out, n))
            return Fail(key, fmt::format("a list of {} numbers {}", n, platform::kAnyNumber.Text()), *j);
        return true;
    }
    // A wrong value in a field that was taken.
    bool Fail(const char* key, const std::string& expected, const Json& found) {
        // Only the first fault is stored; the false returned lets callers fail and leave in one
        // statement.
        if (ok())
            error_ = fmt::format("field '{}': expected {}, found {}", key, expected,
                                 platform::JsonFieldReader::Shown(found));
        return false;
    }
    // Fails on the first key no field took: a line the recorder did not write.
    bool Finish() {
        if (!ok()) return false;
        // The spaces around each key keep a short name from matching inside a longer one: on a
        // line where "hashes" was taken, a stray "hash" would otherwise be found within it and
        // pass as known.
        for (auto it = line_.begin(); it != line_.end(); ++it)
            if (taken_.find(" " + it.key() + " ") == std::string::npos) {
                error_ = "unknown field '" + it.key() + "'";
                return false;
            }
        return true;
    }

private:
    // The value of `key`; a missing one is a fault of its own.
    const Json* Take(const char* key) {
        // After a fault nothing more is looked up, so a later missing field cannot replace the
        // error that explains the line.
        if (!ok()) return nullptr;
        const auto it = line_.find(key);
        if (it == line_.end()) {
            error_ = fmt::format("field '{}' is missing", key);
            return nullptr;
        }
        taken_ += fmt::format(" {} ", key);
        return &*it;
    }

    const Json& line_;
    std::string error_;
    std::string taken_;  // " key " for every key taken
};

// Turns the first line into a header. The marker key is tested before the fields, so that some
// other JSON file is told it is no recording instead of getting a complaint about one field.
std::optional<RecordingHeader> HeaderFrom(const Json& j, std::string& error) {
    if (!j.is_object() || !j.contains("recording")) {
        error = "not a rangeline recording header";
        return std::nullopt;
    }
    LineFields f(j);
    RecordingHeader h;
    std::int64_t version = 0, seed = 0, clock = 0;
    double step = 0.0;
    std::string save;
    // The && chain stops at the first fault, and Finish runs only when all fields were read.
    // Versions 1 and 2 are both accepted and read alike. The optional keys build, noAds and
    // adsCloseThemselves keep the struct's defaults when absent. The save text may be twice the
    // byte limit because each byte takes two digits.
    const bool read = f.Integer("recording", 1, 2, version) &&
                      (!f.Has("build") || f.Text("build", kMaxBuildName, h.build)) &&
                      f.Integer("seed", 0, std::numeric_limits<std::uint32_t>::max(), seed) &&
                      f.Number("fixedDt", kFixedDtRange, step) && f.Text("content", 64, h.content) &&
                      f.Integer("clock", 0, platform::DateTime::kMaxTicks, clock) &&
                      f.Text("save", 2 * platform::nrbf::kMaxInputBytes, save) &&
                      (!f.Has("noAds") || f.Bool("noAds", h.noAds)) &&
                      (!f.Has("adsCloseThemselves") || f.Bool("adsCloseThemselves", h.adsCloseThemselves)) &&
                      f.Finish();
    if (!read) {
        error = "recording header: " + f.error();
        return std::nullopt;
    }
    const auto bytes = FromHex(save);
    if (!bytes) {
        error = "recording header: field 'save': expected the save file's bytes as lower-case hex digits";
        return std::nullopt;
    }
    // The range check above already held the seed to 32 bits, so this cast drops nothing.
    h.seed = static_cast<std::uint32_t>(seed);
    h.fixedDt = static_cast<float>(step);
    h.clockTicks = clock;
    h.save = *bytes;
    return h;
}

// One input event; its frame no earlier than `after`.
bool EventFrom(const Json& j, std::int64_t after, RecordedEvent& out, std::string& error) {
    LineFields f(j);
    platform::Input::Event& e = out.event;
    std::int64_t key = 0;
    bool read = f.Integer("frame", 0, kMaxFrame, out.frame);
    const char* kinds[] = {"down", "up", "move", "wheel", "keyDown", "keyUp", "focus"};
    int present = 0;
    // Counts the kinds on the line, because exactly one must be there: with none there is no
    // event, and with two, say down and up, a single Event could not hold both.
    for (const char* k : kinds) present += f.Has(k) ? 1 : 0;
    // A bad frame field skips this message, so its own error is reported below.
    if (read && present != 1) {
        error = "expected one input event (down, up, move, wheel, keyDown, keyUp or focus) and its frame";
        return false;
    }
    float point[3] = {0, 0, 0};
    const auto pointer = [&](const char* name, Kind kind) {
        e.kind = kind;
        const bool ok = f.Numbers(name, 2, point);
        e.position = {point[0], point[1]};
        return ok;
    };
    // The range is that of int, so the narrowing of the 64-bit value is exact.
    const auto keyed = [&](const char* name, Kind kind) {
        e.kind = kind;
        const bool ok =
            f.Integer(name, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), key);
        e.key = static_cast<int>(key);
        return ok;
    };
    // Since exactly one kind is present, just one of these branches runs, and e.kind is set once.
    if (read && f.Has("down")) read = pointer("down", Kind::PointerDown);
    if (read && f.Has("up")) read = pointer("up", Kind::PointerUp);
    if (read && f.Has("move")) read = pointer("move", Kind::PointerMove);
    if (read && f.Has("wheel")) {
        e.kind = Kind::Wheel;
        // The wheel's list is x, y, amount: [10, 20, -1] gives position (10, 20) and amount -1.
        read = f.Numbers("wheel", 3, point);
        e.position = {point[0], point[1]};
        e.amount = point[2];
    }
    if (read && f.Has("keyDown")) read = keyed("keyDown", Kind::KeyDown);
    if (read && f.Has("keyUp")) read = keyed("keyUp", Kind::KeyUp);
    if (read && f.Has("focus")) {
        e.kind = Kind::Focus;
        read = f.Bool("focus", e.focused);
    }
    if (!read || !f.Finish()) {
        error = "input event: " + f.error();
        return false;
    }
    // Equal frames pass, as one frame can route several events: after an event at frame 120,
    // another at 120 is taken and one at 119 is refused.
    if (out.frame < after) {
        error = fmt::format("frame {} comes after a later one ({})", out.frame, after);
        return false;
    }
    return true;
}

// One line of frame hashes, for the frames right after those already read.
bool HashesFrom(const Json& j, FrameHashes& out, std::string& error) {
    LineFields f(j);
    std::int64_t first = 0;
    std::array<std::string, 4> hex;
    bool read = f.Integer("hashes", 1, kMaxFrame, first);
    // Eight digits a frame and at most 1000 frames a line cap each part's text at 8000 characters.
    for (std::size_t part = 0; read && part < hex.size(); ++part)
        read = f.Text(kPartNames[part].data(), 8 * kMaxFramesPerHashLine, hex[part]);
    // This count is meaningful only once the loop below has found every part well formed; on a
    // fault the function returns before using it.
    const std::size_t n = hex[0].size() / 8;
    for (std::size_t part = 0; read && part < hex.size(); ++part) {
        const bool digits = hex[part].find_first_not_of("0123456789abcdef") == std::string::npos;
        // Every part must cover the same frames, at least one: 16 digits in the first part mean
        // two frames, so the others need 16 too. The digit loop further down relies on this and
        // does no bounds checks.
        if (!digits || hex[part].empty() || hex[part].size() % 8 != 0 || hex[part].size() != hex[0].size())
            read = f.Fail(kPartNames[part].data(),
                          "8 hex digits for each frame, as many frames as the line's other parts",
                          j[kPartNames[part].data()]);
    }
    if (!read || !f.Finish()) {
        error = "frame hashes: " + f.error();
        return false;
    }
    // The hashes are stored without frame numbers, so a frame is found by its distance from
    // out.first. A gap or an overlap would shift all that follow. The first line may start
    // anywhere from frame 1; if it starts at 1 and holds 60 frames, the next must start at 61.
    const std::int64_t next = out.first + static_cast<std::int64_t>(out.frames.size());
    if (!out.frames.empty() && first != next) {
        error = fmt::format("frame hashes from frame {}, where frame {} was due", first, next);
        return false;
    }
    // The sum cannot overflow: first is at most kMaxFrame and n at most 1000, far below the 64-bit
    // limit.
    if (first + static_cast<std::int64_t>(n) - 1 > kMaxFrame) {
        error = fmt::format("frame hashes past the last frame a recording may name ({})", kMaxFrame);
        return false;
    }
    // Nothing in out changes before this point, so a refused line leaves the hashes already read
    // as they were.
    if (out.frames.empty()) out.first = first;
    for (std::size_t i = 0; i < n; ++i) {
        FrameBits bits{};
        for (std::size_t part = 0; part < hex.size(); ++part)
            for (std::size_t d = 0; d < 8; ++d) {
                const char c = hex[part][8 * i + d];
                // Each digit pushes the earlier ones up four bits, so "0000001f" ends as 1 * 16 +
                // 15 = 31. Testing against '9' alone is enough, since the digits were checked
                // above and the letters sort after it.
                bits[part] = bits[part] << 4 | static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
            }
        out.frames.push_back(bits);
    }
    return true;
}

// The end line; its frame no earlier than the last event's.
bool EndFrom(const Json& j, std::int64_t after, RecordingEnd& out, std::string& error) {
    LineFields f(j);
    // The hash may be left out or empty, as after a crash; when present it must be a full one.
    bool read = f.Text("end", 16, out.why) && f.Integer("frame", 0, kMaxFrame, out.frame) &&
                (!f.Has("hash") || f.Text("hash", 16, out.hash));
    if (read && out.why != "quit" && out.why != "finished" && out.why != "error" && out.why != "crash")
        read = f.Fail("end", "quit, finished, error or crash", j["end"]);
    if (read && !out.hash.empty() && !IsHashText(out.hash))
        read = f.Fail("hash", "a world hash of 16 hex digits", j["hash"]);
    if (!read || !f.Finish()) {
        error = "end line: " + f.error();
        return false;
    }
    // An end on the very frame of the last event is accepted.
    if (out.frame < after) {
        error = fmt::format("the end at frame {} comes before the last event's frame {}", out.frame, after);
        return false;
    }
    return true;
}

}  // namespace

// Goes through the text line by line. The first line that is not blank must be the header; after
// it a "hashes" key, then an "end" key, picks the reader, and any other object is read as an
// event. The first fault ends the parse with nothing returned.
std::optional<Recording> ParseRecording(std::string_view text, const std::string& name, std::string& error) {
    Recording r;
    bool headerRead = false;
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t stop = newline == std::string_view::npos ? text.size() : newline;
        const std::string_view line = text.substr(start, stop - start);
        // For a last line without a newline this is one past the end of the text, which ends the
        // loop.
        start = stop + 1;
        // Blank lines are counted before they are skipped, so the number in a message matches the
        // one an editor shows.
        ++number;
        if (line.empty()) continue;
        const std::string where = fmt::format("{}:{}: ", name, number);
        // Only blank lines may follow the end line.
        if (r.end) {
            error = where + "a line after the end line";
            return std::nullopt;
        }
        // No line the recorder writes nests deeper than a list in an object.
        bool deep = false;
        const Json j = Json::parse(
            line,
            [&deep](int depth, Json::parse_event_t, Json&) {
                // In {"down":[10,20]} the list is at depth 1 and its numbers at depth 2. A value
                // inside a further list is at depth 3 and sets the flag, which stays set, so the
                // rest of the line is dropped as well.
                deep = deep || depth > 2;
                return !deep;
            },
            /*allow_exceptions=*/false);
        // A last line without its newline that does not parse is one a kill or a full disk cut short:
        // the recording holds what came before it.
        if (j.is_discarded() && newline == std::string_view::npos && headerRead) break;
        // A broken line that does end in a newline was not cut short, so the whole recording is
        // refused; so is a broken first line, as without a header there is nothing to replay.
        if (deep || j.is_discarded() || !j.is_object()) {
            error = where + "not a recording line (a JSON object of plain fields)";
            return std::nullopt;
        }
        std::string why;
        if (!headerRead) {
            const auto header = HeaderFrom(j, why);
            if (!header) {
                error = where + why;
                return std::nullopt;
            }
            r.header = *header;
            headerRead = true;
            continue;
        }
        // Events are appended in frame order, so the last one holds the highest frame so far;
        // before any event the floor is 0.
        const std::int64_t after = r.events.empty() ? 0 : r.events.back().frame;
        if (j.contains("hashes")) {
            if (!HashesFrom(j, r.hashes, why)) {
                error = where + why;
                return std::nullopt;
            }
            continue;
        }
        if (j.contains("end")) {
            RecordingEnd end;
            if (!EndFrom(j, after, end, why)) {
                error = where + why;
                return std::nullopt;
            }
            r.end = std::move(end);
            continue;
        }
        // Value-initialised, so fields that this kind of event does not carry hold defaults rather
        // than leftovers.
        RecordedEvent event{};
        if (!EventFrom(j, after, event, why)) {
            error = where + why;
            return std::nullopt;
        }
        r.events.push_back(event);
    }
    // Reached with no header when the text is empty or holds only blank lines.
    if (!headerRead) {
        error = name + ": empty recording";
        return std::nullopt;
    }
    // A missing end line is no error: r.end stays nullopt and LastFrame falls back to the last
    // event.
    return r;
}

std::optional<Recording> ReadRecording(const std::string& path, std::string& error) {
    // The user names the file, so a link to one is theirs to give; a day of taps is a few megabytes.
    const auto file =
        platform::files::ReadTextFile(path, {.maxBytes = kMaxRecordingBytes, .followLinks = true});
    if (!file.ok()) {
        error = "cannot read the recording " + path + ": " + file.why;
        return std::nullopt;
    }
    // The parser only views these bytes, but the Recording owns copies of what it keeps, so the
    // file's buffer may go when this returns.
    return ParseRecording(file.bytes, path, error);
}

}  // namespace app
