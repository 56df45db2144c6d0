#include "app/AllLevels.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/CoreCount.hpp"
#include "app/GameRun.hpp"
#include "app/ProgressLine.hpp"
#include "app/Recording.hpp"
#include "app/RunFolder.hpp"
#include "app/SceneCheck.hpp"
#include "app/StateHash.hpp"
#include "app/StopSignal.hpp"
#include "game/data/SaveLoad.hpp"
#include "game/data/UserData.hpp"
#include "game/flow/LevelManager.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/InterstitialService.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/Hasher.hpp"
#include "platform/files/FileWrite.hpp"
#include "platform/run/Clock.hpp"

namespace app {

namespace {

// What one level's world gave: the bot's lines as it printed them, and the level's own figures.
struct LevelRun {
    bool completed = false;
    std::string lines{};
    std::uint64_t hash = 0;
    double gameSeconds = 0;
};

// The bot's lines of one world, gathered in memory so they print in level order.
class Lines {
public:
    Lines() : file_(open_memstream(&text_, &size_)) {}
    ~Lines() {
        if (file_) std::fclose(file_);
        std::free(text_);
    }
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    std::FILE* file() const { return file_ ? file_ : stderr; }
    std::string Take() {
        if (!file_) return {};
        std::fflush(file_);
        return std::string(text_, size_);
    }

private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

bool WaitForLevels(platform::Engine& engine, float dt, int& count) {
    for (int frame = 0; frame < 600; ++frame) {
        if (const game::LevelManager* levels = game::LevelManager::In(engine.world())) {
            count = static_cast<int>(levels->levelRoots.size()) - 1;
            return true;
        }
        engine.Step(dt);
    }
    return false;
}

// One level's world: its own data folder (level 1 starts as a new player does, from nothing; a later
// level from a new player's save there), its engine on the run's clock, the start scene loaded up to
// the point where the level scene has joined.
class LevelWorld {
public:
    LevelWorld(const RunOptions& o, int level, long long clockTicks,
               const std::shared_ptr<platform::SharedParses>& parses)
        : level_(level),
          dt_(o.fixedDt > 0 ? o.fixedDt : 1.0f / 60.0f),
          dir_(RunFolder::Temporary("rangeline-autoplay")) {
        if (!dir_.ok()) {
            spdlog::error("autoplay: level {}: {}", level, dir_.error());
            return;
        }
        if (level > 1) {
            game::UserData record = game::UserData::Fresh(platform::DateTime{.ticks = clockTicks});
            record.level = level;
            if (!game::SaveLoad::Save(record, dir_.path(), platform::files::Durability::Scratch)) {
                spdlog::error("autoplay: level {}: cannot write its save into {}", level, dir_.path());
                return;
            }
        }
        // The folder is this run's own and goes with it: its saves need not reach the disk.
        platform::EngineConfig config{
            .headless = true, .dataDir = dir_.path(), .scratchData = true, .seed = o.seed};
        if (!o.contentDir.empty()) config.contentDir = o.contentDir;
        config.playAspect = 9.0f / 16.0f;  // as on a phone, like every other run
        engine_.emplace(config);
        platform::ShareParsedFiles(engine_->world(), parses);
        PinClock(*engine_, clockTicks);
        platform::InterstitialSettings& ads = platform::InterstitialSettings::Of(engine_->world());
        ads.neverLoads = o.noAds;
        ads.closesByItself = true;
        if (!engine_->world().LoadSceneNow(o.scene) || !WaitForLevels(*engine_, dt_, count_)) {
            spdlog::error("autoplay: level {}: the start scene never loaded its levels", level);
            count_ = 0;
        }
    }

    // The level roots the world found; 0 when it could not be set up.
    int levelCount() const { return count_; }

    LevelRun Play() {
        LevelRun run;
        if (count_ == 0) return run;
        Lines lines;
        Autoplay bot(*engine_, {.stopAfterLevel = true, .out = lines.file()});
        const AutoplayOptions limits;
        const auto frames =
            static_cast<long long>((limits.levelTimeLimit + limits.startTimeLimit + 30) / dt_);
        for (long long f = 0; f < frames && !bot.finished() && !StopSignal(); ++f) {
            engine_->Step(dt_);
            bot.AfterStep();
        }
        run.completed = bot.finished() && bot.exitCode() == 0 && bot.levelsCompleted() > 0;
        run.lines = lines.Take();
        if (run.lines.empty()) run.lines = "level " + std::to_string(level_) + ": never started\n";
        run.hash = bot.summaries().empty() ? StateHash(*engine_, platform::HashScope::Game)
                                           : bot.summaries().back().hash;
        run.gameSeconds = engine_->world().time().time;
        return run;
    }

private:
    int level_;
    float dt_;
    int count_ = 0;
    RunFolder dir_;
    std::optional<platform::Engine> engine_;
};

// Prints finished levels in level order, and the progress line.
class Printer {
public:
    Printer(int count, std::FILE* out) : count_(count), out_(out), progress_("all levels", count) {}

    void Done(int level, LevelRun run) {
        const std::lock_guard<std::mutex> hold(lock_);
        done_.emplace(level, std::move(run));
        for (auto it = done_.find(next_); it != done_.end(); it = done_.find(++next_)) {
            std::fputs(it->second.lines.c_str(), out_);
            std::fflush(out_);
            kept_.push_back(std::move(it->second));
            done_.erase(it);
        }
        progress_.Done();
    }

    // Once every job has ended: the closing line; the exit code.
    int Close() {
        const int count = count_;
        progress_.End();
        platform::Hasher h;
        int completed = 0;
        double seconds = 0;
        for (const LevelRun& r : kept_) {
            h.Add(r.hash);
            completed += r.completed ? 1 : 0;
            seconds += r.gameSeconds;
        }
        std::fprintf(out_, "all levels: %d of %d completed in %d s of game time, hash=%s\n", completed, count,
                     static_cast<int>(seconds), HashText(h.value()).c_str());
        std::fflush(out_);
        return completed == count ? 0 : 1;
    }

private:
    std::mutex lock_;
    int count_;
    std::FILE* out_;
    ProgressLine progress_;
    std::map<int, LevelRun> done_;  // finished, waiting for a lower level to print
    std::vector<LevelRun> kept_;    // printed, in level order
    int next_ = 1;
};

}  // namespace

int PlayAllLevels(const RunOptions& o, std::FILE* out, int upTo) {
    if (!o.dataDir.empty()) {
        // A folder holding progress is refused, as a run from fresh data always did; the levels play
        // in folders of their own.
        const RunFolder check = RunFolder::FreshData(o.dataDir);
        if (!check.ok()) {
            spdlog::error("{}", check.error());
            return 1;
        }
    }
    // The files the check parses are the ones every level's world builds from, and the check tells
    // the levels, so every job can start at once.
    const auto parses = platform::MakeSharedParses();
    LevelSceneFacts facts;
    if (!CheckScenes(o.scene, o.contentDir.empty() ? platform::EngineConfig{}.contentDir : o.contentDir,
                     parses, &facts))
        return 1;
    const int found = facts.levels();
    const int count = upTo > 0 ? std::min(upTo, found) : found;
    if (count <= 0) {
        spdlog::error("autoplay: the level scene holds no level to play");
        return 1;
    }
    CatchStopSignals();
    // Every level's world opens on the same instant, so no day turns between two of them.
    const long long clockTicks = [&] {
        const platform::Clock clock;
        return static_cast<long long>(clock.Now().ticks);
    }();
    // Longest first, so the last to finish is a short one: a level with more stations takes longer,
    // and of two alike the later one (the levels grow harder).
    std::vector<int> order;
    for (int level = count; level >= 1; --level) order.push_back(level);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return facts.stations[static_cast<std::size_t>(a)] > facts.stations[static_cast<std::size_t>(b)];
    });
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    Printer printer(count, out);
    const auto work = [&] {
        for (std::size_t i = next++; i < order.size() && !StopSignal(); i = next++) {
            LevelWorld world(o, order[i], clockTicks, parses);
            if (world.levelCount() != found) failed = true;
            printer.Done(order[i], world.Play());
        }
    };
#if defined(__EMSCRIPTEN__)
    const int jobs = 1;  // no threads there
#else
    const int jobs = std::min(o.jobs > 0 ? o.jobs : CoreCount(), count);
#endif
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    if (const int sig = StopSignal()) return 128 + sig;
    if (failed) spdlog::error("autoplay: a level's world could not be set up as the check saw it");
    return printer.Close() == 0 && !failed ? 0 : 1;
}

}  // namespace app
