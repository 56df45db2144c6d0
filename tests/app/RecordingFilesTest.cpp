// The files around a recording: where one may go (never over the save, the settings or anything else
// in the data folder), a write that fails (said at once, and the recorder knows it), the save record a
// replay puts back (never through a link), and the content version (regular files under a size cap).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Recording.hpp"
#include "app/RunFolder.hpp"
#include "game/data/SaveLoad.hpp"
#include "platform/Engine.hpp"
#include "platform/input/Input.hpp"
#include "tests/support/FullDisk.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/PlatformNeeds.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The path is a function rather than a string, so it runs after the test has made both folders and
// can plant a link in them before naming the file.
struct Destination {
    const char* name;
    std::string (*path)(const TempDir& data, const TempDir& elsewhere);
    // Rows with false matter as much as the others: a check that refused every path would pass all
    // the rest.
    bool refused;
};

const Destination kDestinations[] = {
    {"theSave", [](const TempDir& d, const TempDir&) { return d.str() + "/data.dat"; }, true},
    {"theSettings", [](const TempDir& d, const TempDir&) { return d.str() + "/settings.json"; }, true},
    {"aNewFileInTheFolder", [](const TempDir& d, const TempDir&) { return d.str() + "/run.jsonl"; }, true},
    {"anAnalyticsFile", [](const TempDir& d, const TempDir&) { return d.str() + "/analytics/x.jsonl"; },
     true},
    {"theSaveByAWalkAround",
     [](const TempDir& d, const TempDir& e) {
         // Climbs out of one temporary folder and down into its sibling: /tmp/e/../d/data.dat
         // names /tmp/d/data.dat. Comparing the text of the paths would miss it. It needs both
         // folders to share a parent.
         return e.str() + "/../" + d.path().filename().string() + "/data.dat";
     },
     true},
    {"aLinkToTheSave",
     [](const TempDir& d, const TempDir& e) {
         // The link's own name lies outside the data folder, so the refusal has to come from
         // following it.
         fs::create_symlink(d.str() + "/data.dat", e.str() + "/link.jsonl");
         return e.str() + "/link.jsonl";
     },
     true},
    {"aHardLinkToTheSave",
     [](const TempDir& d, const TempDir& e) {
         // A hard link has no target to resolve: it is the same file under a second name, so
         // resolving the path does not show it.
         fs::create_hard_link(d.str() + "/data.dat", e.str() + "/hard.jsonl");
         return e.str() + "/hard.jsonl";
     },
     true},
    {"aFileElsewhere", [](const TempDir&, const TempDir& e) { return e.str() + "/run.jsonl"; }, false},
    {"theDataFolderItsNameAsAPrefix",  // "<data>-x" is not inside "<data>"
     [](const TempDir& d, const TempDir&) { return d.str() + "-x.jsonl"; }, false},
};

class RecordingDestination : public testing::TestWithParam<Destination> {};

TEST_P(RecordingDestination, IsRefusedWhenItIsInTheDataFolder) {
    // Each row runs as a test of its own, so a system without hard links skips this row alone.
    if (std::string_view(GetParam().name) == "aHardLinkToTheSave") {
        RL_SKIP_UNLESS(HardLink);
    }
    TempDir data, elsewhere;
    // These exist before the row builds its path, since a hard link can be made only to a file
    // that is there.
    data.Write("data.dat", "save");
    data.Write("settings.json", "{}");
    data.Write("analytics/x.jsonl", "");
    const std::string path = GetParam().path(data, elsewhere);
    const auto problem = app::RecordingPathProblem(path, {data.str()});
    EXPECT_EQ(problem.has_value(), GetParam().refused) << path << ": " << problem.value_or("allowed");
    // Judging a path must leave the file alone: opening it for writing would already have emptied
    // the save.
    EXPECT_EQ(testing_support::ReadText(data.str() + "/data.dat"), "save");
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Paths, RecordingDestination, testing::ValuesIn(kDestinations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingFiles, AWriteThatFailsIsSaidAtOnceAndTheRecorderKnows) {
    RL_SKIP_UNLESS(FileSizeLimit);
    testing_support::LogCapture log;
    {
        // On Linux /dev/full opens normally and fails each write with ENOSPC, so it is the
        // header's write that fails, not the open.
        app::InputRecorder full("/dev/full", {.content = "c"});
        EXPECT_FALSE(full.ok());
        EXPECT_TRUE(full.failed());
        EXPECT_TRUE(log.Contains("No space left on device")) << "said when the header could not be written";
    }
    // The disk fills up during the run.
    TempDir dir;
    platform::Engine engine(platform::EngineConfig{.headless = true, .dataDir = dir.str() + "/data"});
    app::InputRecorder recorder(dir.str() + "/run.jsonl", {.content = "c"});
    ASSERT_TRUE(recorder.ok()) << recorder.error();
    recorder.Attach(engine);
    // Taken right after construction, so the limit below leaves the header whole and hits the
    // first event.
    const auto size = fs::file_size(dir.str() + "/run.jsonl");
    {
        // Leaves ten bytes of room, fewer than one event line needs: {"frame":1,"keyDown":32} is
        // 24 characters long.
        testing_support::FullDisk full(size + 10);
        ASSERT_TRUE(full.ok());
        for (int i = 0; i < 3; ++i) {
            engine.input().Post({.kind = platform::Input::Kind::KeyDown, .key = 32});
            engine.Step(1.0f / 60.0f);
        }
        EXPECT_TRUE(recorder.failed());
        EXPECT_TRUE(log.Contains("writing the recording " + dir.str() + "/run.jsonl failed"));
        recorder.End({"quit", 3, "h"});
    }
    // Asked again after End and outside the block of the limit: a recording with a hole in it
    // stays failed.
    EXPECT_TRUE(recorder.failed());
    EXPECT_FALSE(recorder.ok());
}

// A replay's data folder whose data.dat links to a missing file outside: the recorded save goes into the
// folder, and nothing is made where the link points.
TEST(RecordingFiles, TheRecordedSaveNeverGoesThroughALink) {
    TempDir data, outside;
    const std::string target = outside.str() + "/made-here.dat";
    // The target does not exist, and an ordinary open for writing would follow the link and create
    // it.
    fs::create_symlink(target, data.str() + "/data.dat");
    // A plain existence test follows the link and reports nothing there, so the check has to look
    // at the entry itself.
    EXPECT_FALSE(app::RunFolder::FreshData(data.str()).ok()) << "a link at data.dat is not an empty folder";
    EXPECT_TRUE(app::WriteSave(data.str(), "record"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    // symlink_status does not follow links, so this holds only if the link itself was replaced by
    // a real file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data.str() + "/data.dat")));
    EXPECT_EQ(testing_support::ReadText(data.str() + "/data.dat"), "record");
}

// Run in a child: a FIFO must not hang the version nor a huge file be read whole.
TEST(RecordingFiles, TheContentVersionRefusesWhatIsNoSmallRegularFile) {
    // Each row pairs the words the error must contain with a function that plants one offending
    // file.
    const std::vector<std::pair<const char*, void (*)(const std::string&)>> cases = {
        {"not a regular file",
         [](const std::string& d) { ASSERT_EQ(::mkfifo((d + "/a.json").c_str(), 0644), 0); }},
        {"not a regular file", [](const std::string& d) { fs::create_symlink("/dev/zero", d + "/a.json"); }},
        {"too large",
         [](const std::string& d) {
             std::ofstream(d + "/big.bin").close();
             fs::resize_file(d + "/big.bin", 1500u << 20);  // sparse: no disk is spent
         }},
    };
    for (const auto& [why, plant] : cases) {
        TempDir content;
        // An acceptable file lies beside the planted one, as in the folder that gets a version at
        // the end.
        content.Write("Scenes/x.scene.json", "{}");
        plant(content.str());
        const pid_t child = fork();
        if (child == 0) {
            // If the call hangs, SIGALRM kills the child after ten seconds; the parent then sees
            // no normal exit and reports it.
            alarm(10);
            std::string error;
            const std::string v = app::ContentVersion(content.str(), &error);
            // _exit skips destructors and exit handlers, so the child does not delete the parent's
            // temporary folder.
            _exit(v.empty() && error.find(why) != std::string::npos ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << why << ": hung or crashed";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "not refused with '" << why << "'";
    }
    TempDir good;
    good.Write("Scenes/x.scene.json", "{}");
    std::string error;
    EXPECT_EQ(app::ContentVersion(good.str(), &error).size(), 16u) << error;
}

}  // namespace

namespace {

// A killed run's temporary folder goes at the next start; a live run's, and a link, stay.
TEST(RunFolderSweep, FoldersOfDeadRunsGoAndOthersStay) {
    RL_SKIP_UNLESS(Fork);
    TempDir tmp, outside;
    const char* old = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer from getenv; afterwards old only tells
    // whether the variable was set.
    const std::string kept = old ? old : "";
    ::setenv("TMPDIR", tmp.str().c_str(), 1);
    const pid_t child = fork();
    // The child ends at once and is waited for below, which yields the id of a process that is
    // gone.
    if (child == 0) _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string dead = tmp.str() + "/rangeline-autoplay-" + std::to_string(child) + "-aaaaaa";
    const std::string live = tmp.str() + "/rangeline-autoplay-" + std::to_string(::getpid()) + "-bbbbbb";
    // Carries the same dead id as the folder that must go, so it can survive only by being a link.
    const std::string link = tmp.str() + "/rangeline-autoplay-" + std::to_string(child) + "-cccccc";
    fs::create_directories(dead + "/inner");
    fs::create_directories(live);
    outside.Write("keep", "keep");
    // A sweep that followed the link would delete the file in the outside folder.
    fs::create_symlink(outside.path(), link);
    {
        // Making a new temporary folder is what sets off the sweep, so all three entries have to
        // be in place first.
        const app::RunFolder fresh = app::RunFolder::Temporary("rangeline-autoplay");
        ASSERT_TRUE(fresh.ok()) << fresh.error();
        EXPECT_FALSE(fs::exists(dead));
        EXPECT_TRUE(fs::exists(live));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(testing_support::ReadText(outside.str() + "/keep"), "keep");
    }
    if (old)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

}  // namespace
