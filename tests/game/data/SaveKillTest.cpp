// A saving child killed at random moments, over and over: the file always holds one whole record, the
// one before the interrupted write or the one it was writing. The child saves the way the game does,
// encoding each record and handing it to the writer thread. RL_KILL_ROUNDS sets the number of kills
// (the test step runs hundreds), RL_KILL_SEED the moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "game/data/SaveLoad.hpp"
#include "game/data/SaveWriter.hpp"
#include "game/data/UserDataCodec.hpp"
#include "platform/files/FolderLock.hpp"
#include "tests/game/data/SaveTestSupport.hpp"
#include "tests/support/PlatformNeeds.hpp"

namespace {

using namespace savetest;
using game::LoadStatus;
using game::SaveLoad;

int FromEnv(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// Two records of different sizes, so a torn write would show as a cut or mixed file.
UserData Small() {
    return FreshRecord();
}

UserData Large() {
    UserData d = PlayedRecord();
    d.goalAchieved.assign(1500, std::string(40, 'g'));
    return d;
}

[[noreturn]] void SaveForever(const std::string& dir) {
    const auto small = game::UserDataCodec::Encode(Small());
    const auto large = game::UserDataCodec::Encode(Large());
    game::SaveWriter writer(dir);
    for (int i = 0;; ++i) {
        writer.Submit(i % 2 ? small : large);
        if (i % 3 == 0) writer.Drain();
    }
}

TEST(KillWhileSaving, TheFileIsAlwaysTheOldOrTheNewRecord) {
    RL_SKIP_UNLESS(Fork);
    const int rounds = FromEnv("RL_KILL_ROUNDS", 25);
    const unsigned seed = static_cast<unsigned>(FromEnv("RL_KILL_SEED", 1));
    std::mt19937 rng(seed);
    // Up to 25 ms: the child is still starting, between writes, or anywhere inside one.
    std::uniform_int_distribution<int> delayUs(0, 25000);

    TempDir dir;
    ASSERT_TRUE(SaveLoad::Save(Small(), dir.path()));
    spdlog::set_level(spdlog::level::off);  // the child's lines would only repeat themselves
    for (int round = 0; round < rounds; ++round) {
        const int delay = delayUs(rng);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(dir.path());
        usleep(static_cast<useconds_t>(delay));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child stopped by itself";

        const auto r = SaveLoad::Load(dir.path());
        ASSERT_EQ(r.status, LoadStatus::Ok)
            << "round " << round << ", seed " << seed << ", killed after " << delay << " us: " << r.error;
        ASSERT_TRUE(*r.data == Small() || *r.data == Large()) << "round " << round << ", seed " << seed;
    }
    spdlog::set_level(spdlog::level::info);
    // Temporary files of killed writers go with the next save.
    ASSERT_TRUE(SaveLoad::Save(Small(), dir.path()));
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        if (e.path().filename() == platform::files::FolderLock::kFileName) continue;  // kept for good
        EXPECT_EQ(e.path().filename(), "data.dat") << e.path() << " left behind";
    }
}

}  // namespace
