// Recordings on the shipped scenes, headless on a fixed step: a scripted session (a weapon bought in
// the shop, three levels, one of them failed into an obstacle and retried, an ad closed by the player
// and an Esc pause, while both of which game time stands still) recorded through Input's
// observer, written, read back and replayed into a fresh engine, ends on the same hash and save record;
// a replay against changed content is refused; a bad or cut-off file reads as it should; a crash
// leaves its line in the file.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "app/Autoplay.hpp"
#include "app/Recording.hpp"
#include "app/StateHash.hpp"
#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/services/AdsManager.hpp"
#include "game/shooting/PlayerController.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/InterstitialService.hpp"
#include "platform/codec/DateTime.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/EscapeMenu.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/support/PlatformNeeds.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
// The nearest float to 1/60 prints as 0.016666668, the step written in the hand-made headers
// below.
constexpr float kDt = 1.0f / 60.0f;
// The session that records and the one that replays both pin their clock to this value, so the
// real date of the test run does not enter the comparison. The recording's header carries it too.
const long long kStartTicks = platform::DateTime::Local(2024, 5, 1, 12).ticks;

// An engine on a data folder of its own, built the same way for recording and for replaying, so
// the two runs differ only in the seed and save handed in. The folder is declared before the
// engine and therefore outlives it: members are destroyed in reverse order.
struct Session {
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // The bot's output goes here. tmpfile can return null, hence the check in the destructor.
    std::FILE* out = std::tmpfile();

    // The save is put into the folder before the engine is built on it. A replay passes the record
    // from the recording's header; a new session passes none.
    explicit Session(std::uint32_t seed, const std::string& save = {}) {
        EXPECT_TRUE(app::WriteSave(dir.str(), save));
        engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{.headless = true, .dataDir = dir.str(), .seed = seed});
        // Pinned before the caller loads a scene or takes a step, so no game code in them runs on
        // the real time.
        app::PinClock(*engine, kStartTicks);
        // A player at the window closes the ads.
        platform::InterstitialSettings::Of(engine->world()).closesByItself = false;
    }
    ~Session() {
        if (out) std::fclose(out);
    }
    platform::World& world() { return engine->world(); }
    // The manager is dereferenced unchecked, so call this only once the world has one, which means
    // after a scene is loaded.
    game::UserDataManager& store() { return *game::UserDataManager::In(world()); }
    void Step() { engine->Step(kDt); }
    // Steps until `done`, at most `seconds` of game time; `each` runs after every frame.
    bool StepUntil(const std::function<bool()>& done, double seconds,
                   const std::function<void()>& each = {}) {
        // Counts steps of kDt instead of reading the world's clock, so the wait also ends while an
        // ad or a pause holds game time still. Sixty seconds come to about 3600 steps.
        for (double t = 0; t < seconds; t += kDt) {
            Step();
            // Runs before the condition is tested, so the bot also acts on the frame that ends the
            // wait, and the condition sees what it did.
            if (each) each();
            if (done()) return true;
        }
        return false;
    }
    // Taps are scheduled at float times: rounded up past a game time that stands still (an ad holds the
    // game paused), "now" would never come, so the tap is set at the float at or before it.
    void Tap(glm::vec2 p) {
        const double now = world().time().time;
        float at = static_cast<float>(now);
        // For example, 10.1 rounds to the float 10.1000004, which lies past the clock; the next
        // float down is 10.0999994, which is already due. A value that rounded down is kept as it
        // is.
        if (static_cast<double>(at) > now) at = std::nextafter(at, -std::numeric_limits<float>::infinity());
        engine->input().ScheduleTap(at, p);
    }
    // A tap on the middle of a UI object, in window pixels.
    void Key(int key) {
        // Press and release each get a frame of their own, so one whole frame runs with the key
        // held. A call therefore moves the engine on by two steps.
        engine->input().KeyDown(key);
        Step();
        engine->input().KeyUp(key);
        Step();
    }
    // A failed ASSERT here leaves only this helper and the script goes on, which is why the script
    // checks the effect of its taps itself.
    void TapOn(const char* path) {
        const platform::GameObject* o = world().FindObject(path);
        ASSERT_NE(o, nullptr) << path;
        const glm::vec2 c = o->GetComponent<platform::RectTransform>()->ScreenRect().center();
        // The rectangle and the tap count y from opposite edges of the window: with a height of
        // 960, a centre at y 100 is tapped at y 860.
        Tap({c.x, static_cast<float>(engine->screenHeight()) - c.y});
        // The tap is only scheduled above; these frames let its press and release be delivered and
        // the interface react before the caller looks.
        for (int i = 0; i < 10; ++i) Step();
    }
    // A missing object counts as inactive, so a negated call also holds when the scene has no such
    // object. Where that matters, ask for something that must be there as well, as the check for
    // the level manager does.
    bool Active(const char* path) {
        const platform::GameObject* o = world().FindObject(path);
        return o && o->activeInHierarchy();
    }
};

// One bot, attached from the first frame; it plays only while the script lets it (its handlers still
// follow the levels meanwhile). Weapon 2 is bought and taken up in the shop during level 2, level 3 is failed
// on an obstacle past its first station and retried; every tap goes through Input as the window's would.
void ScriptedSession(Session& r) {
    // Lives as long as this function, so it is gone before the caller's session closes the file it
    // writes to.
    app::Autoplay bot(*r.engine, {.out = r.out});
    // The bot acts only when AfterStep is called, and in this script that happens only here. Bare
    // Step and StepUntil calls, and the taps built on them, move the game on while the bot keeps
    // its hands off.
    const auto botUntil = [&](const std::function<bool()>& done) {
        return r.StepUntil(done, 240, [&] { bot.AfterStep(); });
    };
    // The level number alone is not enough: the completion and loading panels must be gone too, or
    // the script's next taps would meet them. The manager is checked for null as the scene may not
    // have one at that moment.
    const auto playing = [&](int level) {
        const auto* levels = game::LevelManager::In(r.world());
        return levels && levels->levelToPlay == level && !r.Active("/Canvas/LevelComplete") &&
               !r.Active("/Canvas/LoadingPanel");
    };
    ASSERT_TRUE(botUntil([&] { return bot.levelsCompleted() == 1 && playing(2); })) << "level 1";
    ASSERT_FALSE(bot.finished());

    const int money = r.store().Money();
    r.TapOn("/Canvas/MainPanel/GunButton");
    ASSERT_TRUE(r.Active("/Canvas/WeaponShop"));
    r.TapOn("/Canvas/WeaponShop/Panel/Icon2");
    r.TapOn("/Canvas/WeaponShop/Panel/ActionButton");  // buy
    r.TapOn("/Canvas/WeaponShop/Panel/ActionButton");  // use
    r.TapOn("/Canvas/WeaponShop/CloseBtn");
    ASSERT_FALSE(r.Active("/Canvas/WeaponShop"));
    // Buying and taking up are two taps on the same button, so they are checked apart: the first
    // lowers the money, the second changes the gun.
    ASSERT_LT(r.store().Money(), money) << "the purchase did not go through";
    ASSERT_EQ(r.store().GunID(), 2);

    ASSERT_TRUE(botUntil([&] { return bot.levelsCompleted() == 2 && playing(3); })) << "level 2";
    // Level 3 asks for a rating first; the player declines.
    ASSERT_TRUE(r.Active("/Canvas/MainPanel/RateBox"));
    r.TapOn("/Canvas/MainPanel/RateBox/LaterButton");
    // Careless: fire exactly when an obstacle is in the way. The first station's line is always clear
    // (a content rule), so its target is shot down first.
    auto* player = r.world().FindObject("/Player")->GetComponent<game::PlayerController>();
    const auto* hub = game::GameManager::In(r.world());
    // Calls StepUntil directly, so the bot is idle and the shots are the script's own. Both
    // pointers above are held across these frames; the wait ends as soon as the failure panel
    // shows, before a retry.
    ASSERT_TRUE(r.StepUntil([&] { return r.Active("/Canvas/LevelFailed"); }, 60,
                            [&] {
                                // Asked again after each frame, because whether the line of fire
                                // meets a target or an obstacle can change from one frame to the
                                // next.
                                const auto shot = player->PreviewShot();
                                // Holds only at the first station and only with its target in
                                // line. Past it, this is false and an obstacle in the way is the
                                // one thing that triggers a shot.
                                const bool first = hub->currentTargetID == 1 && shot.target;
                                if (player->readyToFire && (shot.obstacle || first)) r.Tap({270, 528});
                            }))
        << "level 3 was not failed";
    // The bot takes over from the failure panel. Its count rises on completions, so the failed
    // attempt does not bring it to 3.
    ASSERT_TRUE(botUntil([&] { return bot.levelsCompleted() == 3; })) << "level 3 after the retry";
    // The stored level is the next one to play: three completed levels leave it at 4.
    ASSERT_EQ(r.store().PlayerLevel(), 4);
    ASSERT_FALSE(bot.finished());

    // The fourth level end's Continue shows an ad; the player waits out its countdown and closes it,
    // then pauses with Esc for a moment. Neither moves game time, so only the loop's frames tell them apart.
    const auto ad = [&] { return game::AdsManager::In(r.world())->service(); };
    // Levels 1 and 2, the failed try at level 3 and its retry make four level ends, although only
    // three levels were completed.
    ASSERT_TRUE(botUntil([&] { return ad()->showing(); })) << "no ad after level 3";
    const double frozen = r.world().time().time;
    for (int i = 0; i < 200; ++i) r.Step();
    // Exact equality is meant: the clock must not have been advanced at all. The 200 steps still
    // count as frames, so a recording that placed its events by game time would put the closing
    // tap at the wrong frame.
    EXPECT_EQ(r.world().time().time, frozen);
    r.TapOn("/HouseAd/Close");
    ASSERT_FALSE(ad()->showing());
    r.Key(platform::EscapeMenu::kEscape);
    ASSERT_TRUE(r.engine->pause().paused());
    for (int i = 0; i < 30; ++i) r.Step();
    // The same key ends the pause. The 30 frames between the two presses have to be reproduced by
    // the replay as well, or everything after them would shift.
    r.Key(platform::EscapeMenu::kEscape);
    ASSERT_FALSE(r.engine->pause().paused());
    ASSERT_TRUE(botUntil([&] { return playing(4); })) << "level 4 after the ad";
    for (int i = 0; i < 60; ++i) r.Step();
}

// Gives an empty text for a file that cannot be opened; the caller notices when its search finds
// nothing.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Recording, ScriptedSessionReplaysToTheSameHashAndRecord) {
    testing_support::TempDir files;
    const std::string path = files.str() + "/session.jsonl";
    std::string recordedHash;
    std::optional<game::UserData> recordedSave;
    {
        // This block ends the recording session completely, engine and recorder included, before
        // the file is read. What the replay is compared with is copied out into the two variables
        // above.
        Session r(7);
        // The header is filled before any scene is loaded, so the save in it is the state the
        // session starts from, not the one it ends with.
        app::InputRecorder recorder(path, {.seed = 7,
                                           .fixedDt = kDt,
                                           .content = app::ContentVersion(RL_CONTENT_DIR),
                                           .clockTicks = kStartTicks,
                                           .save = app::ReadSave(r.dir.str())});
        ASSERT_TRUE(recorder.ok()) << recorder.error();
        // Attached before the scene loads and before the first step, so no input can slip past and
        // frames are counted from the very start.
        recorder.Attach(*r.engine);
        ASSERT_NE(r.world().LoadSceneNow("Scenes/Start"), nullptr);
        ScriptedSession(r);
        // A failed ASSERT in the script returns from the script only; without this check a
        // half-played session would be hashed and replayed.
        if (::testing::Test::HasFatalFailure()) return;
        // Hash and step count are taken with no step in between, so the end line names exactly the
        // frame the hash belongs to.
        recordedHash = app::HashText(app::StateHash(*r.engine));
        recorder.End({"quit", r.engine->stepCount(), recordedHash});
        // Saves are still being written in the background; reading the file before they drain
        // could give an older record.
        r.store().WaitForSaves();
        recordedSave = game::SaveLoad::Load(r.dir.str()).data;
    }
    std::string error;
    const auto recording = app::ReadRecording(path, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(app::ReplayMismatch(*recording, RL_CONTENT_DIR), std::nullopt);
    ASSERT_TRUE(recording->end);
    EXPECT_EQ(recording->end->hash, recordedHash);
    // Each tap is a press and a release, recorded where they were routed.
    ASSERT_GT(recording->events.size(), 20u);

    // Seed and save come from the file that was read back, not from the first session, so anything
    // lost in writing or reading would show up as a different run.
    Session replay(recording->header.seed, recording->header.save);
    app::ReplayFeed feed(*recording);
    ASSERT_NE(replay.world().LoadSceneNow("Scenes/Start"), nullptr);
    // The bound ends the loop if the feed never reports the end; 600 frames are ten seconds at
    // this step. The assertion after the loop tells the two endings apart.
    for (std::int64_t i = 0; !feed.done(*replay.engine) && i < recording->LastFrame() + 600; ++i) {
        // Must come before the step: an event recorded for frame n was posted before the n-th
        // step, and feeding it afterwards would make it take effect one frame late.
        feed.BeforeStep(*replay.engine);
        replay.Step();
    }
    ASSERT_TRUE(feed.done(*replay.engine)) << "the replay never reached the recording's end";
    EXPECT_EQ(replay.engine->stepCount(), recording->end->frame);
    EXPECT_EQ(app::HashText(app::StateHash(*replay.engine)), recordedHash);
    replay.store().WaitForSaves();
    const auto replayedSave = game::SaveLoad::Load(replay.dir.str()).data;
    ASSERT_TRUE(recordedSave && replayedSave);
    // The hash covers the running world; this compares what reached the disk, field by field
    // through the record's own equality.
    EXPECT_EQ(*replayedSave, *recordedSave);
    // Guards against two records that agree only because neither run got anywhere.
    EXPECT_EQ(replayedSave->level, 4);
}

// The content version follows bytes and paths anywhere under the folder, and nothing else.
TEST(Recording, ReplayAgainstChangedContentIsRefused) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        bool refused;
    };
    const Case cases[] = {
        {"an unchanged copy", [](const fs::path&) {}, false},
        {"one number in a level",
         [](const fs::path& d) {
             const fs::path f = d / "Levels/Level07.template.json";
             std::string text = ReadAll(f.string());
             const auto at = text.find("\"lifeValue\": ");
             ASSERT_NE(at, std::string::npos);
             // The searched text is 13 characters long, so this is the first character of the
             // number. A 9 becomes 8 and anything else becomes 9: the byte is sure to change while
             // the file keeps its length, so comparing sizes would not notice.
             text[at + 13] = text[at + 13] == '9' ? '8' : '9';
             std::ofstream(f, std::ios::binary) << text;
         },
         true},
        {"a new file", [](const fs::path& d) { std::ofstream(d / "text/extra.json") << "{}"; }, true},
        {"a renamed file", [](const fs::path& d) { fs::rename(d / "text/en.json", d / "text/en2.json"); },
         true},
    };
    // Holds the version of the shipped folder and is compared with a copy elsewhere. The unchanged
    // copy must match, so neither the folder's place nor its file times may enter the version.
    const app::Recording recording{.header = {.content = app::ContentVersion(RL_CONTENT_DIR)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir copy;
        // A fresh copy for each case, so the changes do not add up and the shipped content stays
        // untouched.
        fs::copy(RL_CONTENT_DIR, copy.path(), fs::copy_options::recursive);
        c.change(copy.path());
        const auto mismatch = app::ReplayMismatch(recording, copy.str());
        EXPECT_EQ(mismatch.has_value(), c.refused);
        if (mismatch) {
            EXPECT_NE(mismatch->find("content changed"), std::string::npos) << *mismatch;
        }
    }
}

TEST(Recording, ReadsWhatItWritesAndRefusesWhatItCannotPlay) {
    // The save is hex text, two digits to a byte: 0aff stands for the bytes 0a and ff, which the
    // loop below checks.
    const std::string header =
        R"({"recording":1,"seed":3,"fixedDt":0.016666668,"content":"00ff","clock":5,"save":"0aff"})";
    struct Case {
        const char* name;
        std::string text;
        bool readable;
        std::size_t events;
        // The end line's frame where there is one, otherwise the last event's: 12 in the first
        // case although its last event is at 11, and 6 in the file that was cut off.
        std::int64_t lastFrame;
        const char* error;
    };
    const Case cases[] = {
        {"every kind of event and an end",
         header + "\n" + R"({"frame":2,"down":[10.5,20]})" + "\n" + R"({"frame":2,"up":[10.5,20]})" + "\n" +
             R"({"frame":4,"keyDown":32})" + "\n" + R"({"frame":5,"keyUp":32})" + "\n" +
             R"({"frame":9,"focus":false})" + "\n" + R"({"frame":10,"move":[3,4]})" + "\n" +
             R"({"frame":11,"wheel":[3,4,-2]})" + "\n" +
             R"({"end":"quit","frame":12,"hash":"00000000000000ab"})" + "\n",
         true, 7, 12, ""},
        {"cut off by a crash: the last event ends it",
         header + "\n" + R"({"frame":2,"down":[1,1]})" + "\n" + R"({"frame":6,"up":[1,1]})" + "\n", true, 2,
         6, ""},
        {"no header",
         R"({"frame":2,"down":[1,1]})"
         "\n",
         false, 0, 0, "header"},
        {"an empty file", "", false, 0, 0, "empty"},
        {"a save that is not hex",
         R"({"recording":1,"seed":3,"fixedDt":0.01,"content":"0","clock":5,"save":"zz"})", false, 0, 0,
         "header"},
        {"an event of no known kind", header + "\n" + R"({"frame":2,"pinch":3})" + "\n", false, 0, 0, ":2:"},
        {"frames going back",
         header + "\n" + R"({"frame":5,"down":[1,1]})" + "\n" + R"({"frame":4,"up":[1,1]})", false, 0, 0,
         "comes after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::string path = dir.Write("r.jsonl", c.text);
        std::string error;
        const auto r = app::ReadRecording(path, error);
        ASSERT_EQ(r.has_value(), c.readable) << error;
        if (!r) {
            // The refused rows give only a fragment of the message; their counts of events and
            // frames are not looked at.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(r->header.seed, 3u);
        EXPECT_EQ(r->header.save, std::string("\x0a\xff", 2));
        EXPECT_EQ(r->events.size(), c.events);
        EXPECT_EQ(r->LastFrame(), c.lastFrame);
    }
    // The writer's lines read back to the same events.
    testing_support::TempDir dir;
    const std::string path = dir.str() + "/w.jsonl";
    {
        Session r(3);
        // The length is given because the first byte is zero: built from the bare literal, the
        // string would be empty. It shows that the save survives as bytes, not as text.
        app::InputRecorder recorder(path, {.seed = 3, .content = "c", .save = std::string("\0\1", 2)});
        recorder.Attach(*r.engine);
        // Posted before the first step, so both events belong to frame 1. The three posted after
        // that step belong to frame 2.
        r.engine->input().Post({.kind = platform::Input::Kind::PointerDown, .position = {1.25f, 2.0f}});
        r.engine->input().Post({.kind = platform::Input::Kind::KeyDown, .key = 97});
        r.Step();
        r.engine->input().Post({.kind = platform::Input::Kind::Focus, .focused = false});
        r.engine->input().Post({.kind = platform::Input::Kind::PointerMove, .position = {5.0f, 6.5f}});
        r.engine->input().Post(
            {.kind = platform::Input::Kind::Wheel, .position = {7.0f, 8.0f}, .amount = -1.5f});
        r.Step();
        recorder.End({"quit", 2, "0123456789abcdef"});
    }
    std::string error;
    const auto r = app::ReadRecording(path, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->header.save, std::string("\0\1", 2));
    ASSERT_EQ(r->events.size(), 5u);
    EXPECT_EQ(r->events[0].frame, 1);
    // The coordinates are sums of powers of two, exact in a float, so exact comparison after the
    // trip through text is fair.
    EXPECT_EQ(r->events[0].event.position, glm::vec2(1.25f, 2.0f));
    EXPECT_EQ(r->events[1].event.key, 97);
    EXPECT_EQ(r->events[2].frame, 2);
    EXPECT_FALSE(r->events[2].event.focused);
    EXPECT_EQ(r->events[3].event.kind, platform::Input::Kind::PointerMove);
    EXPECT_EQ(r->events[3].event.position, glm::vec2(5.0f, 6.5f));
    EXPECT_EQ(r->events[4].event.kind, platform::Input::Kind::Wheel);
    EXPECT_FLOAT_EQ(r->events[4].event.amount, -1.5f);
    EXPECT_EQ(r->events[4].event.position, glm::vec2(7.0f, 8.0f));
    ASSERT_TRUE(r->end);
    EXPECT_EQ(r->end->hash, "0123456789abcdef");
}

// Every field of every line is checked for its type and range: a line the recorder would not write is
// refused with one message naming the file, the line and the field, and nothing throws.
TEST(Recording, FieldsOfTheWrongTypeOrRangeAreRefusedNamingTheLine) {
    const std::string header =
        R"({"recording":1,"seed":3,"fixedDt":0.016666668,"content":"00ff","clock":5,"save":"0aff"})";
    // Swaps one piece of a good header and adds a good event and end line, so a refusal can only
    // come from that piece.
    const auto withHeader = [&](const std::string& from, const std::string& to) {
        std::string h = header;
        const auto at = h.find(from);
        // Not an ASSERT, which cannot be used in a function that returns a value. It catches a row
        // whose text to replace is no longer in the header and which would otherwise test nothing.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) h.replace(at, from.size(), to);
        return h + "\n" + R"({"frame":2,"down":[1,1]})" + "\n" +
               R"({"end":"quit","frame":4,"hash":"0123456789abcdef"})";
    };
    const std::string event = R"({"frame":2,"down":[1,1]})";
    // The line under test is the third of the file, hence the :3: in the expected messages. The
    // event before it is at frame 2, which is what makes an end at frame 1 too early.
    const auto withLine = [&](const std::string& line) { return header + "\n" + event + "\n" + line + "\n"; };
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // empty: readable
    };
    // The limits are tried from both sides where it counts: frame 4294967295 and the calendar's
    // last tick are read, one tick more is refused. In frame hashes each part holds 8 hex digits
    // per frame, so 16 digits cover two frames. A line from frame 1 with 8 digits covers that
    // frame alone, so the next must start at 2 and one that starts at 5 is a gap. Half a line is
    // dropped quietly when it is the last, as a crash leaves it, but refused when another line
    // follows.
    const Case cases[] = {
        // The header.
        {"a version that is text", withHeader(R"("recording":1)", R"("recording":"1")"),
         ":1: recording header: field 'recording': expected an integer from 1 to 2, found \"1\""},
        {"a later version", withHeader(R"("recording":1)", R"("recording":3)"),
         ":1: recording header: field 'recording'"},
        {"version 2 with its build", withHeader(R"("recording":1)", R"("recording":2,"build":"b")"), ""},
        {"a build that is a number", withHeader(R"("recording":1)", R"("recording":2,"build":7)"),
         ":1: recording header: field 'build'"},
        {"a negative seed", withHeader(R"("seed":3)", R"("seed":-1)"),
         ":1: recording header: field 'seed': expected an integer from 0 to 4294967295, found -1"},
        {"a seed past 32 bits", withHeader(R"("seed":3)", R"("seed":4294967296)"), "field 'seed'"},
        {"a step past any float", withHeader(R"("fixedDt":0.016666668)", R"("fixedDt":3e38)"),
         ":1: recording header: field 'fixedDt': expected a number from 0.0001 to 1, found 3e+38"},
        {"a step of nothing", withHeader(R"("fixedDt":0.016666668)", R"("fixedDt":0)"), "field 'fixedDt'"},
        {"a step that is text", withHeader(R"("fixedDt":0.016666668)", R"("fixedDt":"0.01")"),
         "field 'fixedDt'"},
        {"no step", withHeader(R"("fixedDt":0.016666668,)", ""), "field 'fixedDt' is missing"},
        {"a content version that is a number", withHeader(R"("content":"00ff")", R"("content":255)"),
         "field 'content'"},
        {"the clock at the first tick of time", withHeader(R"("clock":5)", R"("clock":-9223372036854775808)"),
         ":1: recording header: field 'clock': expected an integer from 0 to 3155378975999999999"},
        {"a clock that is not an integer", withHeader(R"("clock":5)", R"("clock":1e300)"), "field 'clock'"},
        {"a clock past the calendar", withHeader(R"("clock":5)", R"("clock":3155378976000000000)"),
         "field 'clock'"},
        {"the calendar's last tick", withHeader(R"("clock":5)", R"("clock":3155378975999999999)"), ""},
        {"an ads flag that is text", withHeader(R"("save":"0aff")", R"("save":"0aff","noAds":"no")"),
         "field 'noAds': expected true or false"},
        {"an unknown header field", withHeader(R"("save":"0aff")", R"("save":"0aff","speed":2)"),
         ":1: recording header: unknown field 'speed'"},
        // Input events.
        {"a frame that is not an integer", withLine(R"({"frame":2.5,"up":[1,1]})"),
         ":3: input event: field 'frame': expected an integer from 0 to 4294967295, found 2.5"},
        {"a frame of 2^64 - 1, not -1", withLine(R"({"frame":18446744073709551615,"up":[1,1]})"),
         ":3: input event: field 'frame'"},
        {"a point that is text", withLine(R"({"frame":3,"up":["1",1]})"),
         ":3: input event: field 'up': expected a list of 2 numbers"},
        {"a point past any outside number", withLine(R"({"frame":3,"move":[1e39,1]})"), "field 'move'"},
        {"a key past an int", withLine(R"({"frame":3,"keyDown":1099511627776})"), "field 'keyDown'"},
        {"focus that is text", withLine(R"({"frame":3,"focus":"yes"})"), "field 'focus'"},
        {"two events on one line", withLine(R"({"frame":3,"down":[1,1],"keyUp":4})"),
         ":3: expected one input event"},
        {"a line that is not an object", withLine("[1,2]"), ":3: not a recording line"},
        {"a line nested deep", withLine(R"({"frame":3,"up":[[[[1]]],1]})"), ":3: not a recording line"},
        // Frame hashes.
        {"a line of frame hashes",
         withLine(R"({"hashes":1,"physics":"0000000a0000000b","tweens":"0000000100000002",)"
                  R"("objects":"0000000300000004","record":"0000000500000006"})"),
         ""},
        {"parts of unequal lengths",
         withLine(R"({"hashes":1,"physics":"0000000a0000000b","tweens":"00000001",)"
                  R"("objects":"0000000300000004","record":"0000000500000006"})"),
         ":3: frame hashes: field 'tweens': expected 8 hex digits for each frame"},
        {"upper-case digits",
         withLine(R"({"hashes":1,"physics":"0000000A","tweens":"00000001","objects":"00000003",)"
                  R"("record":"00000005"})"),
         ":3: frame hashes: field 'physics'"},
        {"a part missing",
         withLine(R"({"hashes":1,"physics":"0000000a","tweens":"00000001","objects":"00000003"})"),
         ":3: frame hashes: field 'record' is missing"},
        {"a gap between two lines",
         withLine(R"({"hashes":1,"physics":"0000000a","tweens":"00000001","objects":"00000003",)"
                  R"("record":"00000005"})") +
             R"({"hashes":5,"physics":"0000000a","tweens":"00000001","objects":"00000003",)"
             R"("record":"00000005"})" +
             "\n",
         ":4: frame hashes from frame 5, where frame 2 was due"},
        {"frame hashes from frame 0",
         withLine(R"({"hashes":0,"physics":"0000000a","tweens":"00000001","objects":"00000003",)"
                  R"("record":"00000005"})"),
         ":3: frame hashes: field 'hashes'"},
        // The end line.
        {"an end frame that is text", withLine(R"({"end":"quit","frame":"9","hash":"0123456789abcdef"})"),
         ":3: end line: field 'frame': expected an integer from 0 to 4294967295, found \"9\""},
        {"a hash that is a number", withLine(R"({"end":"quit","frame":9,"hash":12})"),
         ":3: end line: field 'hash': expected a text of at most 16 characters, found 12"},
        {"a hash that is not one", withLine(R"({"end":"quit","frame":9,"hash":"xyz"})"),
         ":3: end line: field 'hash': expected a world hash of 16 hex digits"},
        {"an end frame of 2^63 - 1",
         withLine(R"({"end":"quit","frame":9223372036854775807,"hash":"0123456789abcdef"})"),
         ":3: end line: field 'frame'"},
        {"an end frame of 2^64 - 1", withLine(R"({"end":"quit","frame":18446744073709551615})"),
         ":3: end line: field 'frame'"},
        {"the last frame a recording may name", withLine(R"({"end":"quit","frame":4294967295})"), ""},
        {"an end before the last event", withLine(R"({"end":"quit","frame":1})"),
         ":3: the end at frame 1 comes before the last event's frame 2"},
        {"an end of no known kind", withLine(R"({"end":"bored","frame":9})"), ":3: end line: field 'end'"},
        {"cut off in the middle of a line", header + "\n" + event + "\n" + R"({"frame":3,"do)", ""},
        {"a broken line that is not the last", header + "\n" + R"({"frame":3,"do)" + "\n" + event + "\n",
         ":2: not a recording line"},
        {"a line after the end", withLine(R"({"end":"quit","frame":9})") + event + "\n",
         ":4: a line after the end line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Takes the text directly; the name is used for the messages, so no file has to exist.
        const auto r = app::ParseRecording(c.text, "r.jsonl", error);
        EXPECT_EQ(r.has_value(), *c.error == '\0') << error;
        if (!r) {
            // The file and line first; the expected words with the line when they name it.
            EXPECT_EQ(error.rfind("r.jsonl:", 0), 0u) << error;
            // An expected text that starts with a colon is joined to the file name, which pins the
            // line number: ":3: end line" must appear as "r.jsonl:3: end line". Other fragments
            // may stand anywhere in the message.
            const std::string expected = *c.error == ':' ? std::string("r.jsonl") + c.error : c.error;
            EXPECT_NE(error.find(expected), std::string::npos) << error;
        }
    }
}

// A replay passes only on the recorded hash; without one to compare it says why it could not check.
TEST(Recording, AReplayWithoutAHashToCompareSaysSo) {
    const app::RecordingEnd quit{"quit", 40, "0123456789abcdef"};
    const std::vector<app::RecordedEvent> events{{.frame = 30, .event = {}}};
    struct Case {
        const char* name;
        app::Recording recording;
        // The frame the replay stopped at. It is judged before the hash: stopping at 20 of 40
        // stays unchecked even though that row passes the recorded hash.
        std::int64_t frame;
        std::string hash;
        app::ReplayCheck check;
        const char* message;
    };
    // The rows without a hash in the recording also pass a well-formed one for the replay, so the
    // result there rests on what the recording lacks.
    const Case cases[] = {
        {"the recorded hash",
         {.header = {}, .events = events, .end = quit},
         40,
         quit.hash,
         app::ReplayCheck::Same,
         ""},
        {"another hash",
         {.header = {}, .events = events, .end = quit},
         40,
         "fedcba9876543210",
         app::ReplayCheck::Differs,
         "ended on hash fedcba9876543210, the recording on 0123456789abcdef"},
        {"cut off: no end line",
         {.header = {}, .events = events, .end = std::nullopt},
         30,
         quit.hash,
         app::ReplayCheck::Unchecked,
         "no end line (cut off after frame 30)"},
        {"ended by a crash",
         {.header = {}, .events = events, .end = app::RecordingEnd{"crash", 35, ""}},
         35,
         quit.hash,
         app::ReplayCheck::Unchecked,
         "end line (\"crash\" at frame 35) holds no world hash"},
        {"stopped early (--seconds)",
         {.header = {}, .events = events, .end = quit},
         20,
         quit.hash,
         app::ReplayCheck::Unchecked,
         "stopped at frame 20, before the recording's end at frame 40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = app::CompareReplay(c.recording, c.frame, c.hash);
        EXPECT_EQ(outcome.check, c.check);
        // An empty expected text is found in any message, so the first row checks the result
        // alone.
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
    }
}

// The process dies; the file still holds every event and the crash line with its frame.
TEST(RecordingDeathTest, CrashLeavesTheRecordingFlushed) {
    RL_SKIP_UNLESS(Fork);
    // Forked, so the child writes into the folder this test made.
    GTEST_FLAG_SET(death_test_style, "fast");
    testing_support::TempDir dir;
    const std::string path = dir.str() + "/crash.jsonl";
    // The child aborts with its recorder still alive, so neither End nor a destructor runs: the
    // event must already be in the file, and the end line has to come from handling the crash
    // itself. The empty pattern accepts whatever the child prints.
    EXPECT_DEATH_IF_SUPPORTED(
        {
            Session r(1);
            app::InputRecorder recorder(path, {.content = "c"});
            recorder.Attach(*r.engine);
            r.engine->input().Post({.kind = platform::Input::Kind::KeyDown, .key = 32});
            r.Step();
            r.Step();
            std::raise(SIGABRT);
        },
        "");
    std::string error;
    const auto r = app::ReadRecording(path, error);
    ASSERT_TRUE(r) << error;
    ASSERT_EQ(r->events.size(), 1u);
    ASSERT_TRUE(r->end);
    EXPECT_EQ(r->end->why, "crash");
    // The key was posted before the first step and the signal raised after the second, so the
    // crash line names frame 2, not the event's frame 1.
    EXPECT_EQ(r->end->frame, 2);
}

}  // namespace
