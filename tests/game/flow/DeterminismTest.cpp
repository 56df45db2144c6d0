// Whole-game determinism on the shipped scenes, headless on a fixed step: the bot's taps, replayed as a
// script through Input, give the same state hash on every frame of the start scene and the first level;
// another seed changes the particles (and when the boss explosion ends) but not the game hash on any
// frame of the boss level, nor the record; every level played twice ends on the same hashes and
// record; and the hash sees a one-ulp move, a flag, the record, a tween, an effect, each in its scope.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

#include "app/Autoplay.hpp"
#include "app/StateHash.hpp"
#include "game/data/SaveLoad.hpp"
#include "game/data/UserData.hpp"
#include "game/data/UserDataManager.hpp"
#include "platform/Engine.hpp"
#include "platform/codec/DateTime.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/fx/ParticleEmitter.hpp"
#include "platform/input/Input.hpp"
#include "platform/tween/TweenManager.hpp"
#include "tests/support/TempDir.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;
using platform::HashScope;

const platform::DateTime kToday = platform::DateTime::Local(2024, 5, 1, 12);

// One run of the game: its own data directory (a record at `level` when past the first), the local
// clock pinned (the record keeps the day).
struct Game {
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;

    explicit Game(std::uint32_t seed, int level = 1) {
        if (level > 1) {
            game::UserData record = game::UserData::Fresh(kToday);
            record.level = level;
            EXPECT_TRUE(game::SaveLoad::Save(record, dir.str()));
        }
        engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{.headless = true, .dataDir = dir.str(), .seed = seed});
        engine->clock().Override([] { return kToday; });
        EXPECT_NE(engine->world().LoadSceneNow("Scenes/Start"), nullptr);
    }
    std::int64_t frame() const { return engine->world().time().frameCount; }
    std::optional<game::UserData> Saved() const {
        if (auto* store = game::UserDataManager::In(engine->world())) store->WaitForSaves();
        return game::SaveLoad::Load(dir.str()).data;
    }
};

struct Played {
    std::vector<std::uint64_t> frames;  // the hash after every frame, when one was asked for
    std::uint64_t lastFull = 0;
    std::vector<app::BotTap> taps;
    std::int64_t completedAt = 0;  // the frame the last level asked for was completed on
    std::int64_t effectOff = 0;    // the first frame the watched effect was off after being on
    std::optional<game::UserData> saved;
};

// From the start scene, the bot plays from `fromLevel` until `levels` are complete, then a second more
// (tapping on); the hash after every frame is kept when a scope is given.
Played PlayWithBot(std::uint32_t seed, int fromLevel, int levels, std::optional<HashScope> scope) {
    Game g(seed, fromLevel);
    std::FILE* out = std::tmpfile();
    app::Autoplay bot(*g.engine, {.out = out});
    Played p;
    for (int i = 0; i < 120 * 60 && (p.completedAt == 0 || g.frame() < p.completedAt + 60); ++i) {
        g.engine->Step(kDt);
        bot.AfterStep();
        if (scope) p.frames.push_back(app::StateHash(*g.engine, *scope));
        if (p.completedAt == 0 && bot.levelsCompleted() >= levels) p.completedAt = g.frame();
    }
    EXPECT_EQ(bot.levelsCompleted(), levels) << "the bot did not complete the levels in time";
    p.lastFull = app::StateHash(*g.engine, HashScope::Full);
    p.taps = bot.taps();
    p.saved = g.Saved();
    if (out) std::fclose(out);
    return p;
}

// `frames` frames with no bot: the taps go into Input after the frames they were made after. When an
// effect's path is given, notes when it switched itself off.
Played Replay(std::uint32_t seed, int fromLevel, const std::vector<app::BotTap>& taps, std::size_t frames,
              HashScope scope, const char* effect = nullptr) {
    Game g(seed, fromLevel);
    Played p;
    auto next = taps.begin();
    bool effectOn = false;
    for (std::size_t i = 0; i < frames; ++i) {
        g.engine->Step(kDt);
        for (; next != taps.end() && next->afterFrame == g.frame(); ++next)
            g.engine->input().ScheduleTap(static_cast<float>(g.engine->world().time().time), next->position);
        p.frames.push_back(app::StateHash(*g.engine, scope));
        if (const platform::GameObject* fx = effect ? g.engine->world().FindObject(effect) : nullptr) {
            if (effectOn && !fx->activeSelf() && p.effectOff == 0) p.effectOff = g.frame();
            effectOn = fx->activeSelf();
        }
    }
    EXPECT_EQ(next, taps.end()) << "some taps were never replayed";
    p.lastFull = app::StateHash(*g.engine, HashScope::Full);
    p.saved = g.Saved();
    return p;
}

// Index of the first frame whose hashes differ; nullopt when the sequences are equal.
std::optional<std::size_t> FirstDifference(const std::vector<std::uint64_t>& a,
                                           const std::vector<std::uint64_t>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return i;
    if (a.size() != b.size()) return std::min(a.size(), b.size());
    return std::nullopt;
}

// The full hash covers everything the game hash does, so equal full hashes mean equal game ones too.
TEST(Determinism, ReplayedTapsGiveTheSameHashOnEveryFrame) {
    const Played bot = PlayWithBot(1, 1, 1, HashScope::Full);
    ASSERT_FALSE(bot.taps.empty());
    const Played replay = Replay(1, 1, bot.taps, bot.frames.size(), HashScope::Full);
    EXPECT_EQ(FirstDifference(bot.frames, replay.frames), std::nullopt);
    ASSERT_TRUE(bot.saved && replay.saved);
    EXPECT_EQ(*bot.saved, *replay.saved);
    EXPECT_EQ(replay.saved->level, 2);
}

// The bot's taps through the second level, which ends on a boss: its explosion switches itself off
// when its last particle dies, and with seed 20 that is one frame sooner than with seed 1. The taps
// made after the completion are left out, so the panel stays and its confetti plays at the end.
TEST(Determinism, AnotherSeedChangesTheParticlesButNotTheGame) {
    const Played bot = PlayWithBot(1, 2, 1, std::nullopt);
    std::vector<app::BotTap> script;
    for (const app::BotTap& t : bot.taps)
        if (t.afterFrame < bot.completedAt) script.push_back(t);
    const auto frames = static_cast<std::size_t>(bot.completedAt + 100);
    const char* explosion = "/LevelManager/Levels/Level2/Station4/BossFX";
    const Played one = Replay(1, 2, script, frames, HashScope::Game, explosion);
    const Played other = Replay(20, 2, script, frames, HashScope::Game, explosion);
    ASSERT_NE(one.effectOff, 0) << "the boss explosion did not play out";
    EXPECT_NE(one.effectOff, other.effectOff);
    EXPECT_EQ(FirstDifference(one.frames, other.frames), std::nullopt);
    EXPECT_NE(one.lastFull, other.lastFull);
    ASSERT_TRUE(one.saved && other.saved);
    EXPECT_EQ(*one.saved, *other.saved);
    EXPECT_EQ(other.saved->level, 3);
}

// The first levels (the hand-made twenty and the first generated ones), twice from fresh data: the
// same attempts end on the same hashes. The rest are the same kinds of station; the all-levels step
// plays every level in a build without sanitizers, where the hundred take seconds rather than minutes.
constexpr int kLevelsTwice = 25;

TEST(Determinism, EveryLevelTwiceEndsOnTheSameHashes) {
    auto playAll = [](std::vector<app::LevelSummary>& levels, std::optional<game::UserData>& saved) {
        Game g(1);
        std::FILE* out = std::tmpfile();
        app::Autoplay bot(*g.engine, {.allLevels = true, .out = out});
        for (int i = 0; i < 1500 * 60 && !bot.finished() && bot.levelsCompleted() < kLevelsTwice; ++i) {
            g.engine->Step(kDt);
            bot.AfterStep();
        }
        EXPECT_EQ(bot.levelsCompleted(), kLevelsTwice);
        EXPECT_EQ(bot.exitCode(), 0);
        levels = bot.summaries();
        saved = g.Saved();
        if (out) std::fclose(out);
    };
    std::vector<app::LevelSummary> first, second;
    std::optional<game::UserData> firstSaved, secondSaved;
    playAll(first, firstSaved);
    playAll(second, secondSaved);
    ASSERT_EQ(first.size(), second.size());
    ASSERT_GE(first.size(), static_cast<std::size_t>(kLevelsTwice));
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE("attempt " + std::to_string(i + 1) + ", level " + std::to_string(first[i].level));
        EXPECT_EQ(second[i].level, first[i].level);
        EXPECT_EQ(second[i].result, first[i].result);
        EXPECT_EQ(second[i].shots, first[i].shots);
        EXPECT_EQ(second[i].hash, first[i].hash);
        EXPECT_EQ(second[i].fullHash, first[i].fullHash);
    }
    ASSERT_TRUE(firstSaved && secondSaved);
    EXPECT_EQ(*firstSaved, *secondSaved);
}

struct ChangeCase {
    const char* name;
    std::function<void(platform::Engine&)> change;
    bool game;  // which of the two hashes see it
    bool full;
};

platform::GameObject& Find(platform::Engine& e, const char* path) {
    return *e.world().FindObject(path);
}
game::UserDataManager& Store() {
    return *game::UserDataManager::Instance();
}

float tweened = 0.0f;

const ChangeCase kChanges[] = {
    {"the player one ulp to the right",
     [](platform::Engine& e) {
         platform::Transform& t = Find(e, "/Player").transform();
         glm::vec3 p = t.localPosition();
         p.x = std::nextafter(p.x, std::numeric_limits<float>::infinity());
         t.SetLocalPosition(p);
     },
     true, true},
    {"a panel switched on", [](platform::Engine& e) { Find(e, "/Canvas/LevelComplete").SetActive(true); },
     true, true},
    {"one coin more", [](platform::Engine&) { Store().UpdateMoney(1); }, true, true},
    {"a weapon unlocked", [](platform::Engine&) { Store().AddAvailableGunID(2); }, true, true},
    {"a target counted", [](platform::Engine&) { Store().IncreaseTargetHit(); }, true, true},
    {"a tween started",
     [](platform::Engine& e) {
         e.tweens().To<float>([] { return tweened; }, [](const float& v) { tweened = v; }, 1.0f,
                              {.duration = 1.0f});
     },
     true, true},
    {"particles emitted",
     [](platform::Engine& e) {
         Find(e, "/Player/Main Camera/Confetti").GetComponent<platform::ParticleEmitter>()->Emit(3);
     },
     false, true},
    {"an effect switched on",
     [](platform::Engine& e) { Find(e, "/Player/Main Camera/Confetti").SetActive(true); }, false, true},
    {"the last-open date a second later",
     [](platform::Engine&) {
         game::UserData record = Store().Record();
         record.lastOpenTime = record.lastOpenTime.AddSeconds(1);
         Store().Restore(record);
     },
     false, false},
    {"one frame", [](platform::Engine& e) { e.Step(kDt); }, true, true},
};

TEST(Determinism, HashSeesEachChangeInItsScope) {
    Game g(1);
    for (int i = 0; i < 5 * 60; ++i) g.engine->Step(kDt);
    for (const ChangeCase& k : kChanges) {
        const std::uint64_t game = app::StateHash(*g.engine, HashScope::Game);
        const std::uint64_t full = app::StateHash(*g.engine, HashScope::Full);
        k.change(*g.engine);
        EXPECT_EQ(app::StateHash(*g.engine, HashScope::Game) != game, k.game) << k.name;
        EXPECT_EQ(app::StateHash(*g.engine, HashScope::Full) != full, k.full) << k.name;
    }
}

}  // namespace
