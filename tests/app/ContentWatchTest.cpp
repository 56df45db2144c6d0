// Live reload on a copied content folder, headless on a fixed step with the bot playing: a level file
// rewritten between levels shows in the next level's objects; a file rewritten while its level plays
// restarts that level at once; a broken rewrite leaves the game running on the content it had, with the
// validator's message on screen, and the next good save clears it. A file swapped while it is checked
// reaches the game whole or not at all; a folder moved away or emptied, and a FIFO in place of a
// template, are broken changes that keep the content the game has.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Autoplay.hpp"
#include "app/ContentWatch.hpp"
#include "app/RunFolder.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/targets/Target.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/TextLabel.hpp"
#include "tests/support/PlatformNeeds.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first "lifeValue": N of a level file set to `value`.
void SetFirstLife(const fs::path& file, int value) {
    std::string text = ReadAll(file);
    const std::string key = "\"lifeValue\": ";
    const auto at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    const auto end = text.find_first_of(",\n}", at + key.size());
    text.replace(at + key.size(), end - at - key.size(), std::to_string(value));
    std::ofstream(file, std::ios::binary) << text;
}

struct Watched : ::testing::Test {
    testing_support::TempDir designer;  // the folder the designer edits
    testing_support::TempDir data;
    std::unique_ptr<app::RunFolder> staging;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<app::ContentWatch> watch;
    std::unique_ptr<app::Autoplay> bot;
    std::FILE* out = std::tmpfile();

    void SetUp() override {
        fs::copy(RL_CONTENT_DIR, designer.path(), fs::copy_options::recursive);
        staging =
            std::make_unique<app::RunFolder>(app::RunFolder::CopyOf(designer.str(), "rangeline-content"));
        ASSERT_TRUE(staging->ok());
        engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{.headless = true, .dataDir = data.str(), .contentDir = staging->path()});
        ASSERT_NE(engine->world().LoadSceneNow("Scenes/Start"), nullptr);
        watch = std::make_unique<app::ContentWatch>(*engine, designer.str(), staging->path());
        bot = std::make_unique<app::Autoplay>(*engine, app::AutoplayOptions{.out = out});
    }
    void TearDown() override {
        bot.reset();
        watch.reset();
        engine.reset();
        if (out) std::fclose(out);
    }
    fs::path Level(int n) const {
        return designer.path() / ("Levels/Level0" + std::to_string(n) + ".template.json");
    }
    // Plays with the bot (the watch looking as the program's loop does) until `done` or `seconds` pass.
    bool PlayUntil(const std::function<bool()>& done, double seconds = 120) {
        for (double t = 0; t < seconds; t += kDt) {
            engine->Step(kDt);
            bot->AfterStep();
            watch->Poll();
            if (done()) return true;
        }
        return false;
    }
    bool Playing(int level) {
        const auto* levels = game::LevelManager::In(engine->world());
        const platform::GameObject* loading = engine->world().FindObject("/Canvas/LoadingPanel");
        const platform::GameObject* complete = engine->world().FindObject("/Canvas/LevelComplete");
        return levels && levels->levelToPlay == level && loading && !loading->activeSelf() && complete &&
               !complete->activeSelf();
    }
    int FirstLife(int level) {
        const auto path = "/LevelManager/Levels/Level" + std::to_string(level) + "/Station1";
        const platform::GameObject* station = engine->world().FindObject(path);
        EXPECT_NE(station, nullptr) << path;
        return station ? station->GetComponent<game::Target>()->lifeValue : -1;
    }
    const platform::GameObject* Strip() { return engine->world().FindObject("/Canvas/ContentError"); }
};

TEST_F(Watched, GoodRewriteReachesTheNextLevelAndABrokenOneIsRefused) {
    RL_SKIP_UNLESS(FineFileTimes);
    ASSERT_TRUE(PlayUntil([&] { return bot->levelsCompleted() == 1; })) << "level 1";
    SetFirstLife(Level(2), 9);
    const app::WatchResult taken = watch->Check();
    ASSERT_EQ(taken.changed, std::vector<std::string>{"Levels/Level02.template.json"});
    EXPECT_TRUE(taken.errors.empty());
    ASSERT_TRUE(PlayUntil([&] { return Playing(2); })) << "level 2 did not start";
    EXPECT_EQ(FirstLife(2), 9);

    // A broken file: the game plays on with what it had, and says why on screen.
    const int oldLife = [&] {
        std::string text = ReadAll(staging->path() + "/Levels/Level03.template.json");
        const auto at = text.find("\"lifeValue\": ") + 13;
        return std::stoi(text.substr(at));
    }();
    std::ofstream(Level(3), std::ios::binary) << "{ \"name\": \"Level3\", ";
    const app::WatchResult refused = watch->Check();
    ASSERT_FALSE(refused.errors.empty());
    EXPECT_NE(refused.errors.front().find("Level03"), std::string::npos) << refused.errors.front();
    ASSERT_NE(Strip(), nullptr);
    EXPECT_TRUE(Strip()->activeSelf());
    const auto* label = Strip()->Find("Text")->GetComponent<platform::TextLabel>();
    EXPECT_NE(label->text.find("Level03"), std::string::npos) << label->text;
    EXPECT_TRUE(Playing(2)) << "a refused change must not restart the level";
    ASSERT_TRUE(PlayUntil([&] { return bot->levelsCompleted() == 2 && Playing(3); }))
        << "level 2 after the refusal";
    EXPECT_EQ(FirstLife(3), oldLife);

    // The designer mends the file: the message goes, and as it is the level being played, it restarts.
    fs::copy_file(fs::path(staging->path()) / "Levels/Level03.template.json", Level(3),
                  fs::copy_options::overwrite_existing);
    SetFirstLife(Level(3), 8);
    EXPECT_TRUE(watch->Check().errors.empty());
    EXPECT_FALSE(Strip()->activeSelf());
    EXPECT_TRUE(engine->world().FindObject("/Canvas/LoadingPanel")->activeSelf());
    ASSERT_TRUE(PlayUntil([&] { return Playing(3); }));
    EXPECT_EQ(FirstLife(3), 8);
    EXPECT_EQ(bot->exitCode(), 0);
}

// The watch holds a change to what the validator holds: a goal whose name lost its text is refused.
TEST_F(Watched, AChangeTheValidatorRefusesIsRefused) {
    ASSERT_TRUE(PlayUntil([&] { return Playing(1); }));
    const fs::path texts = designer.path() / "text/en.json";
    nlohmann::json table = nlohmann::json::parse(ReadAll(texts));
    std::string dropped;
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it.key().starts_with("CodeNames/")) {
            dropped = it.key();
            table.erase(it);
            break;
        }
    ASSERT_FALSE(dropped.empty()) << "no goal text in the shipped table";
    std::ofstream(texts, std::ios::binary) << table.dump(2);

    const app::WatchResult refused = watch->Check();
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_NE(refused.errors.front().find("no text '" + dropped + "'"), std::string::npos)
        << refused.errors.front();
    EXPECT_TRUE(Strip()->activeSelf());
    EXPECT_TRUE(Playing(1)) << "a refused change must not restart the level";
}

// Nothing changed, nothing done: no restart, no message.
// Level 1 places sliding bars but no pendulum: a changed pendulum waits for a level that places it,
// a changed sliding bar restarts level 1 at once, as a change to its own file does.
TEST_F(Watched, ATemplateTheLevelPlacesRestartsItAndAnotherWaits) {
    ASSERT_TRUE(PlayUntil([&] { return Playing(1); }));
    const auto touch = [&](const std::string& file) {
        std::ofstream(designer.path() / file, std::ios::app | std::ios::binary) << "\n";
    };
    const platform::GameObject* loading = engine->world().FindObject("/Canvas/LoadingPanel");
    touch("Templates/Obstacles/Pendulum.template.json");
    const app::WatchResult other = watch->Check();
    ASSERT_EQ(other.changed, std::vector<std::string>{"Templates/Obstacles/Pendulum.template.json"});
    EXPECT_TRUE(other.errors.empty());
    EXPECT_FALSE(loading->activeSelf());

    touch("Templates/Obstacles/SlidingBar.template.json");
    const app::WatchResult placed = watch->Check();
    ASSERT_EQ(placed.changed, std::vector<std::string>{"Templates/Obstacles/SlidingBar.template.json"});
    EXPECT_TRUE(placed.errors.empty());
    EXPECT_TRUE(loading->activeSelf());
    ASSERT_TRUE(PlayUntil([&] { return Playing(1); })) << "level 1 after the restart";
    EXPECT_EQ(bot->exitCode(), 0);
}

// A writer that leaves the file cut short every other moment, as an editor saving in two steps might:
// what was checked is what the game gets, so the staging copy is only ever the old or the whole new file.
TEST_F(Watched, AFileSwappedWhileItIsCheckedReachesTheGameWholeOrNotAtAll) {
    RL_SKIP_UNLESS(Thread);
    ASSERT_TRUE(PlayUntil([&] { return Playing(1); }));
    const fs::path staged = fs::path(staging->path()) / "Levels/Level02.template.json";
    const std::string old = ReadAll(staged);
    SetFirstLife(Level(2), 9);
    const std::string whole = ReadAll(Level(2));
    const std::string cut = whole.substr(0, whole.size() / 2);
    std::atomic<bool> stop{false};
    std::thread flicker([&] {
        for (int i = 0; !stop; ++i) {
            std::ofstream(Level(2), std::ios::binary) << (i % 2 ? cut : whole);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    int taken = 0;
    for (int i = 0; i < 12; ++i) {
        const app::WatchResult r = watch->Check();
        taken += !r.changed.empty() && r.errors.empty();
        const std::string now = ReadAll(staged);
        ASSERT_TRUE(now == old || now == whole)
            << "look " << i << ": the staging copy holds " << now.size() << " bytes of " << whole.size();
    }
    stop = true;
    flicker.join();
    std::ofstream(Level(2), std::ios::binary) << whole;
    EXPECT_TRUE(watch->Check().errors.empty());
    EXPECT_EQ(ReadAll(staged), whole);
    RecordProperty("taken", taken);
}

// The designer's folder moved away, or emptied: no level could load from an empty staging copy, so
// it is refused like a broken file, and putting the folder back is taken again.
TEST_F(Watched, AFolderMovedAwayOrEmptiedKeepsTheContent) {
    ASSERT_TRUE(PlayUntil([&] { return Playing(1); }));
    const auto stagedFiles = [&] {
        int n = 0;
        for (const auto& e : fs::recursive_directory_iterator(staging->path())) n += e.is_regular_file();
        return n;
    };
    const int before = stagedFiles();
    const fs::path away = designer.path().string() + "-away";
    struct Case {
        const char* name;
        std::function<void()> change, undo;
        const char* says;
    };
    const Case cases[] = {
        {"moved away", [&] { fs::rename(designer.path(), away); }, [&] { fs::rename(away, designer.path()); },
         "is gone"},
        {"emptied",
         [&] {
             fs::rename(designer.path(), away);
             fs::create_directories(designer.path());
         },
         [&] {
             fs::remove_all(designer.path());
             fs::rename(away, designer.path());
         },
         "holds no content file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const app::WatchResult r = watch->Check();
        ASSERT_FALSE(r.errors.empty());
        EXPECT_NE(r.errors.front().find(c.says), std::string::npos) << r.errors.front();
        EXPECT_EQ(stagedFiles(), before);
        ASSERT_NE(Strip(), nullptr);
        EXPECT_TRUE(Strip()->activeSelf());
        // A level still loads from what the game had.
        engine->world().FindObject("/Canvas/LoadingPanel")->SetActive(true);
        ASSERT_TRUE(PlayUntil([&] { return Playing(1); })) << "no level loads";
        c.undo();
        EXPECT_TRUE(watch->Check().errors.empty());
        EXPECT_FALSE(Strip()->activeSelf());
    }
}

// A FIFO where a template the level places was: reading it would wait for a writer for ever.
TEST_F(Watched, AFifoInPlaceOfATemplateIsRefusedWithoutWaiting) {
    RL_SKIP_UNLESS(Fifo);
    ASSERT_TRUE(PlayUntil([&] { return Playing(1); }));
    const fs::path bar = designer.path() / "Templates/Obstacles/SlidingBar.template.json";
    fs::remove(bar);
    ASSERT_EQ(::mkfifo(bar.c_str(), 0644), 0);
    // Should the check wait on the FIFO anyway, a writer that opens and closes it lets it go on.
    std::atomic<bool> done{false}, hung{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (done) return;
        hung = true;
        while (!done) {
            const int fd = ::open(bar.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const app::WatchResult r = watch->Check();
    done = true;
    watchdog.join();
    EXPECT_FALSE(hung) << "the check waited on the FIFO";
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors.front().find("SlidingBar"), std::string::npos) << r.errors.front();
    EXPECT_TRUE(
        fs::is_regular_file(fs::path(staging->path()) / "Templates/Obstacles/SlidingBar.template.json"));
    EXPECT_TRUE(Playing(1));
}

TEST_F(Watched, QuietFolderChangesNothing) {
    ASSERT_TRUE(PlayUntil([&] { return Playing(1); }));
    const app::WatchResult r = watch->Check();
    EXPECT_TRUE(r.changed.empty());
    EXPECT_EQ(Strip(), nullptr);
    EXPECT_FALSE(engine->world().FindObject("/Canvas/LoadingPanel")->activeSelf());
}

}  // namespace
