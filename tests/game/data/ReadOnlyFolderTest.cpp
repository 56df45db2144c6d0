// A data folder that refuses writes, read-only from the start or turned read-only during play (a real
// read-only mount, so it holds when the tests run as root): play goes on, the player is told progress
// can't be saved, the file keeps the last progress it had, and once the folder takes writes again the
// next save carries everything played meanwhile. Drives the shipped start scene with the bot.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataManager.hpp"
#include "platform/ui/TextLabel.hpp"
#include "tests/game/data/SaveTestSupport.hpp"
#include "tests/support/ReadOnlyFolder.hpp"
#include "tests/support/StartSceneRun.hpp"

namespace {

using game::SaveLoad;
using testing_support::ReadOnlyFolder;
using testing_support::StartSceneRun;

constexpr char kReadOnlyNotice[] = "Progress can't be saved: the save folder is read-only";

game::UserDataManager& Store() {
    return *game::UserDataManager::Instance();
}

// What the notice shows once the writer has caught up; empty while hidden.
std::string Notice(StartSceneRun& run) {
    Store().WaitForSaves();
    run.Step();
    platform::GameObject* box = run.Find("/Canvas/SaveNotice/Box");
    if (!box || !box->activeSelf()) return {};
    return run.Find("/Canvas/SaveNotice/Box/Label")->GetComponent<platform::TextLabel>()->text;
}

// The bot plays until the level is completed (which saves).
bool CompleteALevel(StartSceneRun& run) {
    const int from = Store().PlayerLevel();
    return run.Play([&] { return Store().PlayerLevel() > from; }, 120);
}

struct When {
    const char* name;
    bool fromTheStart;  // else the folder turns read-only after a level was saved
};

void PrintTo(const When& w, std::ostream* os) {
    *os << w.name;
}

class ReadOnlyDataFolder : public testing::TestWithParam<When> {};

TEST_P(ReadOnlyDataFolder, PlayGoesOnThePlayerIsToldAndNoProgressIsLost) {
    StartSceneRun run(/*boot=*/false);
    const std::string dir = run.dir.str();
    game::UserData saved = savetest::FreshRecord();
    saved.level = 2;
    ASSERT_TRUE(SaveLoad::Save(saved, dir));
    const bool fromTheStart = GetParam().fromTheStart;
    const int levelsPlayed = fromTheStart ? 2 : 3;

    const auto outcome = ReadOnlyFolder::Run(dir, [&](const ReadOnlyFolder& folder) {
        if (!fromTheStart) {
            ASSERT_TRUE(folder.SetReadOnly(false));
        }
        run.Boot();
        run.RunLoading();
        ASSERT_EQ(Store().PlayerLevel(), 2);
        if (!fromTheStart) {
            ASSERT_TRUE(CompleteALevel(run));
            ASSERT_EQ(Notice(run), "");
            ASSERT_TRUE(folder.SetReadOnly(true));
        }
        const std::vector<std::uint8_t> kept = savetest::ReadBytes(SaveLoad::PathFor(dir));

        ASSERT_TRUE(CompleteALevel(run)) << "play must go on without saving";
        EXPECT_EQ(Notice(run), kReadOnlyNotice);
        EXPECT_EQ(savetest::ReadBytes(SaveLoad::PathFor(dir)), kept) << "the file keeps its last progress";

        // Writable again: the next level's save holds every level played meanwhile.
        ASSERT_TRUE(folder.SetReadOnly(false));
        ASSERT_TRUE(CompleteALevel(run));
        EXPECT_EQ(Notice(run), "");
        EXPECT_EQ(Store().PlayerLevel(), 2 + levelsPlayed);
    });
    if (!outcome.ran) GTEST_SKIP() << "no read-only folder to be had: " << outcome.whyNot;
    ASSERT_TRUE(outcome.passed) << "the child on the read-only folder printed its failures above";

    // Read outside the child's mount.
    const auto onDisk = SaveLoad::Load(dir, /*setAside=*/false);
    ASSERT_EQ(onDisk.status, game::LoadStatus::Ok) << onDisk.error;
    EXPECT_EQ(onDisk.data->level, 2 + levelsPlayed);
}

const When kWhen[] = {{"fromTheStart", true}, {"duringPlay", false}};

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyDataFolder, testing::ValuesIn(kWhen),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
