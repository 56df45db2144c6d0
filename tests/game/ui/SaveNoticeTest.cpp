// The notice in the start scene: hidden while progress is kept, and the right words while it cannot
// be (folder in use, a file that cannot be opened, a full disk) or after an unreadable file was set
// aside. Drives the real start scene headless.
#include "game/ui/SaveNotice.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/UserDataManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/files/FolderLock.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"
#include "tests/support/FullDisk.hpp"
#include "tests/support/HubLog.hpp"
#include "tests/support/PlatformNeeds.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Each test prepares the state of a temporary data folder, launches a headless engine on it, and
// steps frames by hand until the notice has had time to change. Time moves only through Steps, at
// a fixed sixtieth of a second per step, so 60 steps stand for one second of play. Tests that need
// another holder of the folder take it before Launch; the write test fails a save once the game is
// running.
constexpr float kDt = 1.0f / 60.0f;

class SaveNoticeTest : public testing::Test {
protected:
    void Launch() {
        engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{.headless = true, .dataDir = dir.str()});
        ASSERT_NE(engine->world().LoadSceneNow("Scenes/Start"), nullptr);
        Steps(2);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kDt);
    }
    platform::GameObject* Box() { return engine->world().FindObject("/Canvas/SaveNotice/Box"); }
    // Gives the label's words, or an empty string when the box is absent or inactive, so comparing
    // with "" means "nothing is shown".
    std::string Shown() {
        platform::GameObject* box = Box();
        if (!box || !box->activeSelf()) return {};
        return engine->world()
            .FindObject("/Canvas/SaveNotice/Box/Label")
            ->GetComponent<platform::TextLabel>()
            ->text;
    }
    game::UserDataManager* Store() { return game::UserDataManager::In(engine->world()); }

    // Members are destroyed in reverse order, so the engine goes before the folder it was given.
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(SaveNoticeTest, IsHiddenWhileProgressIsKept) {
    Launch();
    // Shown() is also empty when there is no box, so its presence is checked first.
    ASSERT_NE(Box(), nullptr);
    Steps(30);
    EXPECT_EQ(Shown(), "");
}

struct AtStart {
    const char* name;
    std::function<void(const std::string& dir)> plant;
    const char* text;
};

// The first case makes data.dat a directory by creating x inside it, so it exists but can't be
// opened as a file. The second is an ordinary file whose content is not a record.
const AtStart kAtStart[] = {
    {"fileCannotBeOpened",
     [](const std::string& d) { std::filesystem::create_directories(d + "/data.dat/x"); },
     "Progress can't be saved: the save file can't be read; it is left untouched"},
    {"unreadableFileSetAside", [](const std::string& d) { std::ofstream(d + "/data.dat") << "not a record"; },
     "An unreadable save file was set aside; a new game has started"},
};

class SaveNoticeAtStart : public SaveNoticeTest, public testing::WithParamInterface<AtStart> {};

TEST_P(SaveNoticeAtStart, TellsThePlayer) {
    // Planted before Launch, because the file has to be there when the engine starts.
    GetParam().plant(dir.str());
    Launch();
    Steps(10);
    EXPECT_EQ(Shown(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveNoticeAtStart, testing::ValuesIn(kAtStart),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveNoticeTest, TheSetAsideNoticeGoesAfterAWhile) {
    std::ofstream(dir.str() + "/data.dat") << "not a record";
    Launch();
    // Without this, a notice that never appeared would pass the check below.
    ASSERT_NE(Shown(), "");
    // Nine seconds at a sixtieth each is 540 steps.
    Steps(static_cast<int>(9.0f / kDt));
    EXPECT_EQ(Shown(), "");
}

// Another running game holds the folder.
TEST_F(SaveNoticeTest, SaysTheFolderIsInUse) {
    RL_SKIP_UNLESS(FileLock);
    auto held = std::make_unique<platform::files::FolderLock>(dir.str());
    ASSERT_EQ(held->status(), platform::files::FolderLock::Status::Held);
    Launch();
    EXPECT_EQ(Shown(), "Progress can't be saved: the save folder is in use by another game");
    engine.reset();
    held.reset();
}

// The notice never stands in the way: a tap on it still fires the weapon.
TEST_F(SaveNoticeTest, ATapOnTheNoticeStillFires) {
    RL_SKIP_UNLESS(FileLock);
    auto held = std::make_unique<platform::files::FolderLock>(dir.str());
    ASSERT_EQ(held->status(), platform::files::FolderLock::Status::Held);
    Launch();
    std::vector<std::string> events;
    engine->world()
        .CreateObject("Log", nullptr, &engine->world().persistentScene())
        ->AddComponent<testing_support::HubLog>()
        ->log = &events;
    platform::GameObject* loading = engine->world().FindObject("/Canvas/LoadingPanel");
    // Waits at most 600 steps, ten seconds, and stops as soon as the loading panel is hidden.
    for (int i = 0; i < 600 && loading->activeSelf(); ++i) Steps(1);
    Steps(60);
    ASSERT_NE(Shown(), "");
    const glm::vec2 at = Box()->GetComponent<platform::RectTransform>()->ScreenRect().center();
    // The rectangle's y is measured from the bottom and the tap's from the top, so y is flipped:
    // on a screen 960 high, 900 becomes 60.
    engine->input().ScheduleTap(static_cast<float>(engine->world().time().time),
                                {at.x, static_cast<float>(engine->screenHeight()) - at.y});
    Steps(1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnPlayerFireBegan"), 1);
    // HubLog holds a pointer to the local events, so the engine must go before this test returns.
    engine.reset();
    held.reset();
}

// A write that fails on the writer's thread still reaches the screen, and goes once a write succeeds.
TEST_F(SaveNoticeTest, AFailedWriteShowsUntilAWriteSucceeds) {
    RL_SKIP_UNLESS(FileSizeLimit);
    Launch();
    ASSERT_EQ(Shown(), "");
    {
        testing_support::FullDisk full(100);
        ASSERT_TRUE(full.ok());
        Store()->SaveData();
        // The wait belongs inside the block, so that the write is over before full goes out of
        // scope.
        Store()->WaitForSaves();
    }
    Steps(1);
    EXPECT_EQ(Shown(), "Progress can't be saved: disk full");

    Store()->SaveData();
    Store()->WaitForSaves();
    Steps(1);
    EXPECT_EQ(Shown(), "");
}

}  // namespace
