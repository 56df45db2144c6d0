/*
 * Makes a range of levels that follow a difficulty curve and writes them into a content folder.
 * Generate finds a target for each level, copies the content to a temporary folder and puts a
 * first plan of each level there. MakeLevel then tries layouts and speeds, has the bot play each
 * one through Measure and keeps the plan nearest its target. Worker threads share the copy, but
 * each has its own levels and result slots. The output folder is written only after all have
 * joined and the finished scene passes its check.
 */
#include "app/Generate.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplay.hpp"
#include "app/BalanceReport.hpp"
#include "app/LevelCurve.hpp"
#include "app/LevelPlan.hpp"
#include "app/RunFolder.hpp"
#include "app/SceneCheck.hpp"
#include "platform/content/ContentPaths.hpp"
#include "platform/files/FileRead.hpp"
#include "platform/files/FileWrite.hpp"

namespace app {

namespace {

using json = nlohmann::ordered_json;

constexpr const char* kLevelScene = "Scenes/LevelDesign_v2.scene.json";
// Rounds of speed tuning per layout tried.
constexpr int kTuningRounds = 3;
// Movements quicker than this are a blur: tuning stops there and tells the miss.
constexpr double kQuickestMovement = 0.3;
// A layout whose tightest window is narrower than this is no fair level: the next layout is tried.
constexpr double kNarrowestFair = 0.1;

struct Measured {
    bool complete = false;
    double tightest = 0;  // seconds
    int station = 0;      // the tightest station
};

// The measurement belongs to the kept plan, so the two must be replaced together.
struct Made {
    LevelTarget target{};
    std::optional<LevelPlan> plan{};  // none: the bot could not complete it
    Measured measured{};
};

// Parsing with exceptions off yields a discarded value for bad JSON, so unreadable and malformed
// files both come back as nullopt. The ordered type keeps keys in file order, so a scene read and
// written back is not reshuffled.
std::optional<json> ReadJson(const std::string& file) {
    auto read = platform::files::ReadTextFile(file, platform::kContentReadLimits);
    if (!read.ok()) return std::nullopt;
    json doc = json::parse(read.bytes, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

bool WriteJson(const std::string& file, const json& doc, int indent) {
    std::error_code ec;
    // The error code is not looked at: if the folder is still missing, the write below fails and
    // reports it.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    const auto outcome = platform::files::WriteFileAtomically(file, doc.dump(indent) + "\n");
    if (!outcome.ok()) spdlog::error("generate: cannot write {}: {}", file, std::strerror(outcome.error));
    return outcome.ok();
}

// The level manager's object in the level scene, or null.
json* LevelManagerObject(json& scene) {
    if (!scene.contains("objects") || !scene["objects"].is_array()) return nullptr;
    for (json& o : scene["objects"])
        if (o.is_object() && o.value("name", "") == "LevelManager") return &o;
    return nullptr;
}

// -1 means that there is no level manager object or component, while 0 is a manager whose root
// list is empty or absent; the callers test for less than 0.
int RootCount(json& scene) {
    json* manager = LevelManagerObject(scene);
    if (!manager) return -1;
    for (json& c : (*manager)["components"])
        if (c.value("type", "") == "LevelManager") return static_cast<int>(c["fields"]["levelRoots"].size());
    return -1;
}

// Roots 0 to last, each placed from its level file and built only when played.
bool SetRoots(json& scene, int last) {
    // Both lists are replaced whole, in the same level order: last = 2 gives Levels/Level0 to
    // Levels/Level2 and three placed children. A caller that must keep existing roots has to pass
    // a last no lower than theirs.
    json* manager = LevelManagerObject(scene);
    if (!manager) return false;
    json refs = json::array();
    json placed = json::array();
    for (int level = 0; level <= last; ++level) {
        refs.push_back("Levels/Level" + std::to_string(level));
        placed.push_back({{"template", LevelTemplateName(level)}, {"buildWhenActive", true}});
    }
    for (json& c : (*manager)["components"])
        if (c.value("type", "") == "LevelManager") c["fields"]["levelRoots"] = refs;
    for (json& child : (*manager)["children"])
        if (child.value("name", "") == "Levels") child["children"] = placed;
    return true;
}

std::string LevelFile(const std::string& contentDir, int level) {
    return contentDir + "/" + LevelTemplateName(level) + ".template.json";
}

// Only the last attempt has to be complete, but the windows of every attempt count. A station
// stands for its widest window and the level for the smallest of those: 0.50, 0.32 and 0.40 s give
// 0.32.
Measured Measure(const std::string& contentDir, int level) {
    ReportOptions o;
    o.contentDir = contentDir;
    Measured m{};
    const std::vector<LevelSummary> attempts = PlayPerfectly(o, level, 1);
    if (attempts.empty() || attempts.back().result != "complete") return m;
    m.complete = true;
    // -1 marks that no window has been seen yet; a level completed without one ends at 0, which
    // MakeLevel turns down as too narrow.
    m.tightest = -1;
    for (const LevelSummary& a : attempts)
        for (const StationWindows& w : a.windows)
            if (m.tightest < 0 || w.widest < m.tightest) m.tightest = w.widest, m.station = w.station;
    if (m.tightest < 0) m.tightest = 0;
    return m;
}

// The signed relative error: 0.24 s against a target of 0.20 s gives +0.2. A target of 0 counts as
// met.
double Miss(const Measured& m, const LevelTarget& t) {
    return t.window > 0 ? m.tightest / t.window - 1.0 : 0.0;
}

// Plans, plays and tunes one level in `work` (a copy of the content whose scene already lists it).
Made MakeLevel(const LevelCurve& curve, const LevelTarget& target, std::uint32_t seed, int tries,
               const std::string& work) {
    Made made{.target = target};
    for (int attempt = 0; attempt < tries; ++attempt) {
        // Attempt 0 uses the plain seed, as the first plan in the copy did; a seed of 1 goes on
        // with 1001 and 2001.
        LevelPlan plan = PlanLevel(curve, target, seed + static_cast<std::uint32_t>(attempt) * 1000u);
        for (int round = 0; round < kTuningRounds; ++round) {
            if (!WriteJson(LevelFile(work, target.level), LevelJson(plan), 2)) return made;
            const Measured m = Measure(work, target.level);
            // A station the bot found no window at (it hit on a frame after watching) is no fair level.
            if (!m.complete || m.tightest < kNarrowestFair) break;
            // The best plan is kept across all layouts and rounds, by distance from the target in
            // either direction, so a round that overshoots cannot replace a closer one.
            const bool better =
                !made.plan || std::abs(Miss(m, target)) < std::abs(Miss(made.measured, target));
            if (better) made.plan = plan, made.measured = m;
            // Tuning aims for half the tolerance, but the full one is enough to stop trying
            // layouts: with 0.1, a miss of 0.08 is tuned further yet needs no new layout.
            if (std::abs(Miss(m, target)) <= curve.tolerance / 2) break;
            // Windows scale with the movements' durations; never quicker than a blur, nor past double.
            double factor = std::clamp(target.window / m.tightest, 0.5, 2.0);
            // A 0.30 s target with 0.20 s measured gives a factor of 1.5. The floor matters when
            // speeding up: if the quickest movement takes 0.4 s, a factor of 0.5 would make it 0.2
            // s, so 0.75 is used instead.
            const double quickest = QuickestObstacle(plan);
            if (quickest > 0 && quickest * factor < kQuickestMovement) factor = kQuickestMovement / quickest;
            if (std::abs(factor - 1.0) < 0.01) break;
            StretchObstacles(plan, factor);
        }
        if (made.plan && std::abs(Miss(made.measured, target)) <= curve.tolerance) break;
    }
    // The file left in the copy is the kept plan, for the levels measured after it and the final check.
    if (made.plan) WriteJson(LevelFile(work, target.level), LevelJson(*made.plan), 2);
    return made;
}

void Tell(const Made& m, double tolerance, int tries) {
    const LevelTarget& t = m.target;
    if (!m.plan) {
        std::printf("level %d: the perfect bot completed none of %d layouts: not written\n", t.level, tries);
        return;
    }
    const double miss = Miss(m.measured, t);
    std::printf(
        "level %d: %d stations%s, %s, tightest window %.2f s at station %d (target %.2f s, %+.0f%%)%s\n",
        t.level, t.stations, t.boss ? " ending on a boss" : "", t.environment.c_str(), m.measured.tightest,
        m.measured.station, t.window, 100 * miss,
        std::abs(miss) > tolerance ? ": misses its target by more than the curve's tolerance" : "");
}

bool CopyContent(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
    if (ec) spdlog::error("generate: cannot copy {} to {}: {}", from, to, ec.message());
    return !ec;
}

}  // namespace

int Generate(const GenerateOptions& options) {
    const std::string content = options.contentDir.empty() ? RL_CONTENT_DIR : options.contentDir;
    const std::string out = options.out.empty() ? content : options.out;
    const std::string curveFile = options.curve.empty() ? content + "/Design/LevelCurve.json" : options.curve;
    platform::ContentErrors errors;
    const auto curve = ReadLevelCurve(curveFile, content, errors);
    for (const auto& e : errors) spdlog::error("generate: {}", e.ToString());
    if (!curve) return 1;
    if (options.from < 1 || options.to < options.from) {
        spdlog::error("generate: --from {} --to {}: levels run from 1 up, first to last", options.from,
                      options.to);
        return 1;
    }
    std::vector<LevelTarget> targets{};
    for (int level = options.from; level <= options.to; ++level) {
        const auto t = TargetFor(*curve, level);
        if (!t) {
            spdlog::error("generate: {}: no band of the curve holds level {}", curveFile, level);
            return 1;
        }
        targets.push_back(*t);
    }
    std::optional<json> scene = ReadJson(content + "/" + kLevelScene);
    const int roots = scene ? RootCount(*scene) : -1;
    if (roots < 0) {
        spdlog::error("generate: {}/{} has no level manager with its level roots", content, kLevelScene);
        return 1;
    }
    // Roots count from 0, so with 5 roots --from 5 appends, --from 3 replaces and --from 6 would
    // leave a gap.
    if (options.from > roots) {
        spdlog::error(
            "generate: the level scene has roots 0 to {}; levels run without gaps, so --from is at most {}",
            roots - 1, roots);
        return 1;
    }

    // The work happens in a copy of the content: a level is played where the game would play it.
    const RunFolder work = RunFolder::Temporary("rangeline-generate");
    const std::string copy = work.path() + "/content";
    if (!work.ok() || !CopyContent(content, copy)) return 1;
    // Remaking early levels must not drop later ones: 8 roots with --to 3 still end at 7.
    const int last = std::max(roots - 1, options.to);
    std::vector<Made> made(targets.size());
    // Each new level needs a file before the scene lists it, so an untuned plan is written first.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        made[i].target = targets[i];
        made[i].plan = PlanLevel(*curve, targets[i], options.seed);
        if (!WriteJson(LevelFile(copy, targets[i].level), LevelJson(*made[i].plan), 2)) return 1;
    }
    if (!SetRoots(*scene, last) || !WriteJson(copy + "/" + kLevelScene, *scene, 1)) return 1;

    const int jobs = std::clamp(options.jobs, 1, static_cast<int>(targets.size()));
    std::vector<std::thread> threads{};
    // Workers stride through the targets: with 3 jobs and 7 targets they take 0, 3, 6, then 1, 4,
    // then 2, 5. The list already has its full size and no slot has two writers, so it needs no
    // lock.
    const auto work_on = [&](int first) {
        for (std::size_t i = static_cast<std::size_t>(first); i < targets.size();
             i += static_cast<std::size_t>(jobs))
            made[i] = MakeLevel(*curve, targets[i], options.seed, std::max(options.tries, 1), copy);
    };
    for (int j = 1; j < jobs; ++j) threads.emplace_back(work_on, j);
    work_on(0);
    for (std::thread& t : threads) t.join();

    int written = 0;
    bool refused = false;
    for (const Made& m : made) {
        Tell(m, curve->tolerance, std::max(options.tries, 1));
        // Once set, this stays set: if 5, 6 and 7 are made and 6 fails, only 5 counts as written,
        // even if 7 succeeded.
        refused = refused || !m.plan;
        if (!refused) ++written;
    }
    if (refused) {
        std::printf(
            "generate: levels run without gaps, so nothing from the first unbeatable level on is written\n");
        if (written == 0) return 1;
    }
    // Roots up to the last level written; a root past it stays only if the scene had it before.
    const int lastWritten = std::max(roots - 1, options.from + written - 1);
    if (!SetRoots(*scene, lastWritten) || !WriteJson(copy + "/" + kLevelScene, *scene, 1)) return 1;
    const auto problems = CheckSceneFile(copy + "/" + kLevelScene, copy);
    for (const auto& e : problems)
        spdlog::error("generate: the generated content does not check: {}", e.ToString());
    if (!problems.empty()) return 1;

    // Level files go out before the scene that lists them, so a failed write here leaves the
    // output's scene as it was.
    for (int k = 0; k < written; ++k) {
        const int level = options.from + k;
        const auto level_json = ReadJson(LevelFile(copy, level));
        if (!level_json || !WriteJson(LevelFile(out, level), *level_json, 2)) return 1;
    }
    // The scene of --out, if it has one, keeps everything but its roots.
    std::optional<json> outScene = ReadJson(out + "/" + kLevelScene);
    if (!outScene || RootCount(*outScene) < 0) outScene = scene;
    // If the output's own scene has more roots, its count is kept.
    if (!SetRoots(*outScene, std::max(lastWritten, RootCount(*outScene) - 1)) ||
        !WriteJson(out + "/" + kLevelScene, *outScene, 1))
        return 1;
    std::printf("generate: levels %d to %d written to %s\n", options.from, options.from + written - 1,
                out.c_str());
    // A run cut short by an unbeatable level returns 1 even though the levels before it were
    // written.
    return refused ? 1 : 0;
}

}  // namespace app
