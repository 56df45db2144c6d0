/*
 * Parses a JSON curve into a LevelCurve, then works out from it what a single level should ask
 * for. Reading goes top down: each list entry is checked by its own method, which appends it to
 * the curve only when its fields hold, while faults pile up in an error list shared with the
 * caller. Parsing carries on past most faults so that one run reports many of them, and a single
 * error is enough to withhold the whole curve. The per-level calculation does no checking of its
 * own and leans on what the reader guarantees, such as bands that do not overlap and an
 * environment list that is not empty.
 */
#include "app/LevelCurve.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "game/shared/EnvironmentKey.hpp"
#include "platform/content/ContentPaths.hpp"
#include "platform/files/FileRead.hpp"

namespace app {

namespace {

using nlohmann::json;

// The survey watches a station this long: a window beyond it cannot be seen, one below a frame cannot
// be hit.
constexpr double kLongestWindow = 15.0;
constexpr double kShortestWindow = 1.0 / 30.0;
// Obstacles stand at three depths in front of a station.
constexpr int kMostObstacles = 3;
constexpr int kMostStations = 30;
constexpr int kMostLives = 1000;
constexpr int kLastSkin = 9;

// Serves one Read call. It keeps a reference to the caller's error list, which must outlive it and
// should arrive empty: Read takes any entry in it as a reason to refuse the curve.
class CurveReader {
public:
    CurveReader(std::string file, std::string contentDir, platform::ContentErrors& errors)
        : file_(std::move(file)), contentDir_(std::move(contentDir)), errors_(errors) {}

    // Returns false in every case, so a check can record its fault and give its failed result in
    // one expression, as in `return Fail(...)` or `ok = Fail(...)`. An empty field means the fault
    // concerns the file as a whole.
    bool Fail(const std::string& field, std::string message) {
        errors_.push_back({file_, {}, {}, field, std::move(message)});
        return false;
    }

    // Keys outside `known` are told: a misspelt key would otherwise be a silent default.
    void OnlyKeys(const json& node, const std::string& at, std::initializer_list<const char*> known) {
        // Iterator keys exist only for JSON objects, so callers check is_object() first. An
        // unknown key does not stop the entry from being added to the curve; the recorded error
        // makes Read refuse the file at the end.
        for (auto it = node.begin(); it != node.end(); ++it)
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
                Fail(Join(at, it.key()), "unknown key");
    }

    // Builds the dotted path shown in messages: "bands[0]" and "levels" give "bands[0].levels". At
    // the top level `at` is empty and the key stands alone, without a leading dot.
    static std::string Join(const std::string& at, const std::string& key) {
        return at.empty() ? key : at + "." + key;
    }

    // Reads a whole number from 0 to `most`, both included. On failure `out` keeps its earlier
    // value, so an optional setting stays at its default. A number written as 5.0 is a
    // floating-point value in JSON terms and is refused.
    bool Count(const json& node, const std::string& field, int& out, int most) {
        if (!node.is_number_integer() && !node.is_number_unsigned())
            return Fail(field, "expected a whole number, found " + node.dump());
        const auto v = node.get<long long>();
        if (v < 0) return Fail(field, "a count cannot be negative (found " + std::to_string(v) + ")");
        // The comparison is made in long long, before the cast to int: 3000000000 is told as too
        // large instead of wrapping to some other value.
        if (v > most)
            return Fail(field, "at most " + std::to_string(most) + " (found " + std::to_string(v) + ")");
        out = static_cast<int>(v);
        return true;
    }

    bool Number(const json& node, const std::string& field, double& out) {
        // Finite values only, because callers test ranges with < and >, and a NaN would slip
        // through such tests.
        if (!node.is_number() || !std::isfinite(node.get<double>()))
            return Fail(field, "expected a number, found " + node.dump());
        out = node.get<double>();
        return true;
    }

    // [from, to]: a pair of values read by `one`.
    template <class T, class One>
    bool Pair(const json& node, const std::string& field, T& from, T& to, One one) {
        if (!node.is_array() || node.size() != 2)
            return Fail(field, "expected [first, last], found " + node.dump());
        // Both elements are read before the results are joined. Writing `one(...) && one(...)`
        // would skip the second after a fault in the first and hide its message.
        const bool a = one(node[0], field + "[0]", from);
        const bool b = one(node[1], field + "[1]", to);
        return a && b;
    }

    // Each end has to lie within the limits, but their order is free: a band may go from 4 s down
    // to 0.5 s as it gets harder. Only the first end out of range is told.
    bool Window(const json& node, const std::string& field, double& from, double& to) {
        if (!Pair(node, field, from, to,
                  [&](const json& n, const std::string& f, double& v) { return Number(n, f, v); }))
            return false;
        for (const double w : {from, to})
            if (w < kShortestWindow || w > kLongestWindow)
                return Fail(field, "an impossible window of " + FormatSeconds(w) +
                                       ": a clear window lasts from " + FormatSeconds(kShortestWindow) +
                                       " (a frame a player can hit) to " + FormatSeconds(kLongestWindow) +
                                       " (what a station is watched for)");
        return true;
    }

    static std::string FormatSeconds(double s) {
        char text[32];
        // Three significant digits keep the limits readable in messages: 1/30 prints as "0.0333 s"
        // and 15 as "15 s".
        std::snprintf(text, sizeof text, "%.3g s", s);
        return text;
    }

    // The template's parsed file, or null after telling the field.
    std::optional<json> Template(const json& node, const std::string& field, std::string& out) {
        if (!node.is_string()) {
            Fail(field, "expected a template name, found " + node.dump());
            return std::nullopt;
        }
        out = node.get<std::string>();
        const auto path = platform::TemplateFilePath(contentDir_, out);
        std::error_code ec;
        // The error_code overload does not throw: a path that cannot be examined counts as no
        // regular file and ends up as an ordinary fault on this field.
        if (!path || !std::filesystem::is_regular_file(*path, ec)) {
            Fail(field, "unknown template '" + out + "'" + (path ? " (no " + *path + ")" : ""));
            return std::nullopt;
        }
        auto read = platform::files::ReadTextFile(*path, platform::kContentReadLimits);
        // With exceptions off, a syntax error yields a discarded value, and a failed read yields a
        // null one. Neither is an object, so the single test below covers both, as well as a file
        // holding some other kind of JSON.
        json doc = read.ok() ? json::parse(read.bytes, nullptr, false) : json();
        if (!doc.is_object()) {
            Fail(field, "template '" + out + "' does not read as a template file");
            return std::nullopt;
        }
        return doc;
    }

    // Searches depth first, and the node passed in counts too, so the template's root may be the
    // match. Nodes must be objects, since value() throws on anything else; that is why children
    // are tested before the recursion.
    static bool HasChild(const json& node, const std::string& name) {
        if (node.value("name", "") == name) return true;
        if (const auto c = node.find("children"); c != node.end() && c->is_array())
            for (const json& child : *c)
                if (child.is_object() && HasChild(child, name)) return true;
        return false;
    }

    void Band(const json& node, const std::string& at, LevelCurve& curve) {
        if (!node.is_object()) {
            Fail(at, "a band is {\"levels\": [first, last], \"stations\": ..., \"tightestWindow\": ...}");
            return;
        }
        OnlyKeys(node, at,
                 {"levels", "stations", "tightestWindow", "lives", "obstaclesPerStation", "comment"});
        CurveBand b;
        // Makes a reader with the upper limit fixed, in the three-argument form Pair expects.
        // `most` is captured by value because the inner lambda outlives this call's parameter.
        const auto count = [&](int most) {
            return [&, most](const json& n, const std::string& f, int& v) { return Count(n, f, v, most); };
        };
        bool ok = Required(node, at, "levels") &&
                  Pair(node["levels"], Join(at, "levels"), b.from, b.to, count(100000));
        if (ok && (b.from < 1 || b.to < b.from))
            ok = Fail(Join(at, "levels"), "levels run from 1 up, first to last");
        // `ok` comes last in this chain and the ones below: put first, it would short-circuit and
        // leave the later fields unread after an earlier fault, so their errors would surface only
        // on the next run.
        ok = Required(node, at, "stations") &&
             Pair(node["stations"], Join(at, "stations"), b.stationsFrom, b.stationsTo,
                  count(kMostStations)) &&
             ok;
        // The smaller end is tested because the range may also fall along the band: [5, 1] is
        // refused just like [1, 5].
        if (ok && std::min(b.stationsFrom, b.stationsTo) < 2)
            ok = Fail(Join(at, "stations"), "a level has at least 2 stations (the first stands unguarded)");
        ok = Required(node, at, "tightestWindow") &&
             Window(node["tightestWindow"], Join(at, "tightestWindow"), b.windowFrom, b.windowTo) && ok;
        ok = Required(node, at, "lives") &&
             Pair(node["lives"], Join(at, "lives"), b.lifeFrom, b.lifeTo, count(kMostLives)) && ok;
        // Optional: without the key, the band keeps its default of one obstacle on a guarded
        // station.
        if (node.contains("obstaclesPerStation")) {
            ok = Pair(node["obstaclesPerStation"], Join(at, "obstaclesPerStation"), b.obstaclesFrom,
                      b.obstaclesTo, count(kMostObstacles)) &&
                 ok;
        }
        // Both ends belong to a band, so 1 to 10 and 10 to 20 clash on level 10, while 1 to 10 and
        // 11 to 20 do not. Comparison is with the bands accepted so far, and it stops at the first
        // clash.
        for (const CurveBand& other : curve.bands)
            if (ok && b.from <= other.to && other.from <= b.to)
                ok = Fail(Join(at, "levels"), "overlaps the band of levels " + std::to_string(other.from) +
                                                  " to " + std::to_string(other.to));
        if (ok) curve.bands.push_back(b);
    }

    bool Required(const json& node, const std::string& at, const char* key) {
        return node.contains(key) || Fail(Join(at, key), "missing");
    }

    void Obstacle(const json& node, const std::string& at, LevelCurve& curve) {
        if (!node.is_object()) {
            Fail(at, "an obstacle is {\"template\": ..., \"moving\": ..., \"duration\": [slowest, fastest]}");
            return;
        }
        OnlyKeys(node, at, {"template", "moving", "duration", "beside", "comment"});
        CurveObstacle o;
        if (!Required(node, at, "template")) return;
        // A template that fails to load does not end the entry: the remaining fields are still
        // checked, and only the child lookup, which needs the parsed file, is left out.
        const auto doc = Template(node["template"], Join(at, "template"), o.templateName);
        bool ok = doc.has_value();
        if (!Required(node, at, "moving") || !node["moving"].is_string()) {
            // Required has already told a missing key, so only a value of the wrong type gets a
            // message here; otherwise one fault would be listed twice.
            ok = node.contains("moving") ? Fail(Join(at, "moving"), "expected a child's name") : false;
        } else {
            o.moving = node["moving"].get<std::string>();
            if (doc && !HasChild(*doc, o.moving))
                ok = Fail(Join(at, "moving"),
                          "template '" + o.templateName + "' has no child '" + o.moving + "'");
        }
        const bool timed =
            Required(node, at, "duration") &&
            Pair(node["duration"], Join(at, "duration"), o.slowest, o.fastest,
                 [&](const json& n, const std::string& f, double& v) { return Number(n, f, v); });
        // These are durations, not speeds, so the slowest is the larger number: [3, 1.5] is
        // accepted and [1.5, 3] refused. Equal values are allowed.
        if (timed && (o.slowest <= 0 || o.fastest <= 0 || o.fastest > o.slowest))
            ok = Fail(Join(at, "duration"), "durations are above 0 s, the slowest first");
        ok = timed && ok;
        if (const auto b = node.find("beside"); b != node.end()) {
            if (b->is_boolean())
                o.beside = b->get<bool>();
            else
                ok = Fail(Join(at, "beside"), "expected true or false");
        }
        if (ok) curve.obstacles.push_back(o);
    }

    void Boss(const json& node, const std::string& at, LevelCurve& curve) {
        if (!node.is_object()) {
            Fail(at, "a boss is {\"template\": ..., \"lives\": [first, last]}");
            return;
        }
        OnlyKeys(node, at, {"template", "lives", "comment"});
        CurveBoss b;
        // Only whether the template loads matters here. The parsed document is dropped, and its
        // name stays in the boss entry.
        bool ok = Required(node, at, "template") &&
                  Template(node["template"], Join(at, "template"), b.templateName);
        ok = Required(node, at, "lives") &&
             Pair(node["lives"], Join(at, "lives"), b.lifeFrom, b.lifeTo,
                  [&](const json& n, const std::string& f, int& v) { return Count(n, f, v, kMostLives); }) &&
             ok;
        if (ok) curve.bosses.push_back(b);
    }

    template <class Each>
    void List(const json& doc, const char* key, Each each) {
        const auto it = doc.find(key);
        // An absent list is no fault at this level. Read decides afterwards which lists may be
        // empty.
        if (it == doc.end()) return;
        if (!it->is_array()) {
            Fail(key, "expected a list");
            return;
        }
        for (std::size_t i = 0; i < it->size(); ++i)
            each((*it)[i], std::string(key) + "[" + std::to_string(i) + "]");
    }

    std::optional<LevelCurve> Read() {
        auto read = platform::files::ReadTextFile(file_, platform::kContentReadLimits);
        if (!read.ok()) {
            Fail({}, read.error == platform::files::ReadError::Missing ? "cannot open the file" : read.why);
            return std::nullopt;
        }
        const json doc = json::parse(read.bytes, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            Fail({}, "not a JSON object");
            return std::nullopt;
        }
        OnlyKeys(doc, {},
                 {"comment", "waveLength", "bossEvery", "tolerance", "bands", "obstacles", "bosses",
                  "turrets", "environments", "forcedSkins"});
        LevelCurve curve;
        curve.file = file_;
        // Zero passes Count, so it is turned away separately. For bossEvery below, zero is a valid
        // setting that means no bosses.
        if (doc.contains("waveLength") && Count(doc["waveLength"], "waveLength", curve.waveLength, 100) &&
            curve.waveLength < 1)
            Fail("waveLength", "a wave is at least 1 level long");
        if (doc.contains("bossEvery")) Count(doc["bossEvery"], "bossEvery", curve.bossEvery, 100);
        if (doc.contains("tolerance") && Number(doc["tolerance"], "tolerance", curve.tolerance) &&
            (curve.tolerance < 0 || curve.tolerance > 1))
            Fail("tolerance", "a share from 0 to 1");
        List(doc, "bands", [&](const json& n, const std::string& at) { Band(n, at, curve); });
        List(doc, "obstacles", [&](const json& n, const std::string& at) { Obstacle(n, at, curve); });
        List(doc, "bosses", [&](const json& n, const std::string& at) { Boss(n, at, curve); });
        List(doc, "turrets", [&](const json& n, const std::string& at) {
            std::string name;
            if (Template(n, at, name)) curve.turrets.push_back(name);
        });
        List(doc, "environments", [&](const json& n, const std::string& at) {
            const auto& names = game::EnvironmentKeyNames();
            if (!n.is_string() || std::find(names.begin(), names.end(), n.get<std::string>()) == names.end())
                Fail(at, "unknown environment " + n.dump());
            else
                curve.environments.push_back(n.get<std::string>());
        });
        if (const auto skins = doc.find("forcedSkins"); skins != doc.end()) ForcedSkins(*skins, curve);
        if (!doc.contains("bands")) Fail("bands", "missing");
        // Asked only while no error is recorded: an obstacle refused for its own fault also leaves
        // the list empty, and a second message would mislead. The boss check below and the one for
        // forced skins follow the same rule.
        if (curve.obstacles.empty() && errors_.empty())
            Fail("obstacles", "a curve needs at least one obstacle");
        if (curve.bossEvery > 0 && curve.bosses.empty() && errors_.empty())
            Fail("bosses", "bossEvery asks for bosses, and none is listed");
        // TargetFor takes a remainder by the size of this list, so it must hold at least one name.
        if (curve.environments.empty()) curve.environments.push_back("Env_0");
        if (!errors_.empty()) return std::nullopt;
        std::sort(curve.bands.begin(), curve.bands.end(),
                  [](const CurveBand& a, const CurveBand& b) { return a.from < b.from; });
        return curve;
    }

    void ForcedSkins(const json& node, LevelCurve& curve) {
        if (!node.is_object()) {
            Fail("forcedSkins", "expected {\"every\": N, \"skins\": [...]}");
            return;
        }
        OnlyKeys(node, "forcedSkins", {"every", "skins", "comment"});
        if (node.contains("every")) Count(node["every"], "forcedSkins.every", curve.skinEvery, 100);
        if (const auto s = node.find("skins"); s != node.end() && s->is_array()) {
            for (std::size_t i = 0; i < s->size(); ++i) {
                const std::string at = "forcedSkins.skins[" + std::to_string(i) + "]";
                int skin = 0;
                // Count has told the fault already; moving on lets the rest of the list be
                // checked. Values 0 and 1 pass Count and are caught by the next test.
                if (!Count((*s)[i], at, skin, kLastSkin)) continue;
                if (skin < 2)
                    Fail(at, "a forced skin is 2 to " + std::to_string(kLastSkin) +
                                 " (1 or less forces nothing)");
                else
                    curve.skins.push_back(skin);
            }
        } else if (s != node.end()) {
            Fail("forcedSkins.skins", "expected a list");
        }
        if (curve.skinEvery > 0 && curve.skins.empty() && errors_.empty())
            Fail("forcedSkins.skins", "every asks for skins, and none is listed");
    }

private:
    std::string file_;
    std::string contentDir_;
    platform::ContentErrors& errors_;
};

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace

std::optional<LevelCurve> ReadLevelCurve(const std::string& file, const std::string& contentDir,
                                         platform::ContentErrors& errors) {
    return CurveReader(file, contentDir, errors).Read();
}

std::optional<LevelTarget> TargetFor(const LevelCurve& curve, int level) {
    // At most one band can match in a curve from the reader, since overlaps are refused there.
    // Levels between two bands, or beyond the last one, have no target.
    const auto band = std::find_if(curve.bands.begin(), curve.bands.end(),
                                   [&](const CurveBand& b) { return b.from <= level && level <= b.to; });
    if (band == curve.bands.end()) return std::nullopt;
    LevelTarget t{.level = level};
    // The test for above zero must come first: bossEvery may be 0, and a remainder by zero is
    // undefined.
    t.boss = curve.bossEvery > 0 && level % curve.bossEvery == 0;
    // Along the band, and along the wave (which ends on its boss): half each.
    const double along = band->to > band->from ? double(level - band->from) / (band->to - band->from) : 1.0;
    const int wave = std::max(curve.waveLength, 1);
    // Levels count from 1, hence the shift: with waves of 5, levels 1 to 5 give 0 to 4, and level
    // 6 starts again at 0.
    const int inWave = (level - 1) % wave;
    const double waveAlong = wave > 1 ? double(inWave) / (wave - 1) : 1.0;
    // Difficulty climbs within a wave and drops back when the next begins. In a band of levels 1
    // to 10 with waves of 5, level 5 gets 0.5 * 4/9 + 0.5 * 1 = 0.72, and level 6 gets 0.5 * 5/9 +
    // 0 = 0.28.
    t.difficulty = 0.5 * along + 0.5 * waveAlong;
    // The band counts normal stations; a boss level ends on one more, the boss's.
    t.stations = static_cast<int>(std::lround(Lerp(band->stationsFrom, band->stationsTo, t.difficulty))) +
                 (t.boss ? 1 : 0);
    t.window = Lerp(band->windowFrom, band->windowTo, t.difficulty);
    // Lives follow the position in the band alone, so they do not fall back at the start of a wave
    // as stations, windows and obstacles can.
    t.life = static_cast<int>(std::lround(Lerp(band->lifeFrom, band->lifeTo, along)));
    t.obstacles = static_cast<int>(std::lround(Lerp(band->obstaclesFrom, band->obstaclesTo, t.difficulty)));
    const std::size_t waveIndex = static_cast<std::size_t>((level - 1) / wave);
    // The list is gone round once its end is reached: with two environments and waves of 5, levels
    // 1 to 5 use the first, 6 to 10 the second, and 11 to 15 the first again.
    t.environment = curve.environments[waveIndex % curve.environments.size()];
    if (curve.skinEvery > 0 && level % curve.skinEvery == 0 && !curve.skins.empty())
        t.skin = curve.skins[static_cast<std::size_t>(level / curve.skinEvery) % curve.skins.size()];
    return t;
}

}  // namespace app
