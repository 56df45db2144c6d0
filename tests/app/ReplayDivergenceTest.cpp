// A recording carries the state's part hashes frame by frame: a bot's level recorded headless replays
// without a divergence, and a replay whose state is nudged on one frame (a body's speed, an object's
// place, a tween gone, the player's money) is stopped on that very frame with the part that moved named
// first, and the two builds in the message.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "app/Autoplay.hpp"
#include "app/BuildName.hpp"
#include "app/FrameHashes.hpp"
#include "app/Recording.hpp"
#include "app/StateHash.hpp"
#include "game/data/UserDataManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/tween/TweenManager.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Recording and replay both step the engine by this amount, so a divergence cannot come from the
// time step itself.
constexpr float kDt = 1.0f / 60.0f;
// Past the first target's break.
constexpr std::int64_t kFrames = 240;

// Every run, recorded or replayed, starts from an engine made here: headless, with the clock
// pinned to 0 before a scene is loaded. Each caller passes a fresh temporary folder, so no
// progress saved by one run reaches the next.
std::unique_ptr<platform::Engine> HeadlessEngine(const std::string& dataDir) {
    auto engine =
        std::make_unique<platform::Engine>(platform::EngineConfig{.headless = true, .dataDir = dataDir});
    app::PinClock(*engine, 0);
    return engine;
}

// Walks scenes and their roots in order and returns the first body that is in the world, awake and
// not kinematic, or null if there is none. While recording, the first non-null answer marks the
// first break; in a replay, the same search picks the body to nudge.
platform::RigidBody* AnyAwakeBody(platform::Engine& engine) {
    platform::World& w = engine.world();
    for (int s = 0; s < w.sceneCount(); ++s)
        for (std::size_t i = 0; i < w.GetScene(s)->rootCount(); ++i)
            for (platform::RigidBody* b :
                 w.GetScene(s)->GetRoot(i)->GetComponentsInChildren<platform::RigidBody>(false))
                if (b->inWorld() && !b->isSleeping() && !b->isKinematic) return b;
    return nullptr;
}

// The bot's first seconds of level 1, recorded with the frame hashes as the program records them.
app::Recording RecordBotLevel(const std::string& path, std::int64_t& firstFlight) {
    // Declared before the engine, so the folder outlives it: locals are destroyed in reverse
    // order.
    testing_support::TempDir data;
    auto engine = HeadlessEngine(data.str());
    std::FILE* out = std::tmpfile();
    {
        // The inner block ends the recorder's and the bot's lives before the bot's output file is
        // closed and before the recording is read back from its path.
        app::InputRecorder recorder(path, {.content = "c", .build = app::BuildName()});
        EXPECT_TRUE(recorder.ok()) << recorder.error();
        recorder.Attach(*engine);
        EXPECT_NE(engine->world().LoadSceneNow("Scenes/Start"), nullptr);
        app::Autoplay bot(*engine, {.out = out});
        while (engine->stepCount() < kFrames) {
            engine->Step(kDt);
            // The hashes are taken right after the step and before the bot acts on the frame.
            // Replay compares at the same point, so moving this below the bot's call would record
            // a different moment from the one compared.
            recorder.AfterStep(engine->stepCount(), app::PartHashesOf(*engine));
            // Written only while negative, so the caller has to pass a negative value in; it stays
            // negative if no body ever flies.
            if (firstFlight < 0 && AnyAwakeBody(*engine)) firstFlight = engine->stepCount();
            bot.AfterStep();
        }
        recorder.End({"quit", engine->stepCount(), app::HashText(app::StateHash(*engine))});
    }
    std::fclose(out);
    std::string error;
    // The recording is replayed from what reached the disk, not from memory. A failed read is
    // reported and gives an empty recording, since ASSERT macros cannot be used in a function that
    // returns a value.
    auto r = app::ReadRecording(path, error);
    EXPECT_TRUE(r) << error;
    return r ? *r : app::Recording{};
}

// Replays `r`, calling `nudge` right after frame `at` ran; the first divergence, if any.
std::optional<app::Divergence> Replay(const app::Recording& r, std::int64_t at,
                                      const std::function<void(platform::Engine&)>& nudge) {
    testing_support::TempDir data;
    auto engine = HeadlessEngine(data.str());
    app::ReplayFeed feed(r);
    EXPECT_NE(engine->world().LoadSceneNow("Scenes/Start"), nullptr);
    while (!feed.done(*engine)) {
        feed.BeforeStep(*engine);
        engine->Step(kDt);
        // The nudge falls between the step and the comparison, so it shows in the hashes of frame
        // `at` itself rather than the next one. With `at` 0 it never runs, because the count is
        // already 1 after the first step.
        if (engine->stepCount() == at && nudge) nudge(*engine);
        if (auto d = feed.AfterStep(engine->stepCount(), app::PartHashesOf(*engine))) return d;
    }
    return std::nullopt;
}

TEST(ReplayDivergence, ARecordedLevelReplaysWithoutOneAndANudgedStateNamesItsFrameAndPart) {
    testing_support::TempDir files;
    std::int64_t firstFlight = -1;
    const app::Recording r = RecordBotLevel(files.str() + "/level.jsonl", firstFlight);
    // Still -1 here if the recorded frames passed without a body in flight, and then there would
    // be no speed to nudge.
    ASSERT_GT(firstFlight, 0) << "no target broke";
    // A few frames into the first break, while its pieces fly.
    const std::int64_t at = firstFlight + 3;
    ASSERT_LT(at, kFrames);
    // Hashes start at frame 1 and there is one set per frame up to 240, so the nudged frame surely
    // has something to be compared with.
    ASSERT_EQ(r.hashes.first, 1);
    ASSERT_EQ(r.hashes.frames.size(), static_cast<std::size_t>(kFrames));
    EXPECT_EQ(r.header.build, app::BuildName());
    // The untouched replay goes first: only if it matches throughout can a divergence below be put
    // down to the nudge.
    const auto clean = Replay(r, 0, {});
    EXPECT_FALSE(clean) << app::DivergenceText(*clean);

    struct Case {
        const char* name;
        std::function<void(platform::Engine&)> nudge;
        app::Part first;
    };
    const Case cases[] = {
        {"a body's speed",
         [](platform::Engine& e) {
             platform::RigidBody* b = AnyAwakeBody(e);
             // A fatal failure here leaves only the lambda; the replay goes on and the checks
             // after it still run.
             ASSERT_NE(b, nullptr) << "nothing in flight";
             b->SetVelocity(b->velocity() + glm::vec3(0.0f, 1e-3f, 0.0f));
         },
         app::Part::Physics},
        {"every tween gone", [](platform::Engine& e) { e.tweens().KillAll(); }, app::Part::Tweens},
        {"an object's place",
         [](platform::Engine& e) {
             platform::Transform& t = e.world().FindObject("/Player")->transform();
             t.SetLocalPosition(t.localPosition() + glm::vec3(0.0f, 0.0f, 1e-4f));
         },
         app::Part::Objects},
        {"the player's money",
         [](platform::Engine& e) { game::UserDataManager::In(e.world())->UpdateMoney(1); },
         app::Part::Record},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = Replay(r, at, c.nudge);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->frame, at);
        ASSERT_FALSE(d->parts.empty());
        // Only the first part is compared, as a nudge may move other parts on the same frame too.
        EXPECT_EQ(d->parts.front(), c.first);
    }
}

TEST(ReplayDivergence, TheMessageNamesTheFramePartsAndBuilds) {
    const app::Divergence d{120, {app::Part::Physics, app::Part::Objects}};
    app::Recording r;
    r.header.build = "rangeline 0.1.0, clang 14.0.6, wasm32, Release";
    const std::string other = app::DivergenceMessage(r, d, "rangeline 0.1.0, gcc 12.2.0, x86_64, Release");
    EXPECT_NE(other.find("at frame 120, in physics (and objects)"), std::string::npos) << other;
    EXPECT_NE(other.find("recorded with rangeline 0.1.0, clang 14.0.6, wasm32, Release, replayed with "
                         "rangeline 0.1.0, gcc 12.2.0, x86_64, Release"),
              std::string::npos)
        << other;
    const std::string same = app::DivergenceMessage(r, d, r.header.build);
    EXPECT_NE(same.find("same build"), std::string::npos) << same;
    // An empty build name stands for a recording that carries none, which has its own wording in
    // the message.
    r.header.build.clear();
    const std::string old = app::DivergenceMessage(r, d, "x");
    EXPECT_NE(old.find("did not name itself"), std::string::npos) << old;
}

}  // namespace
