// A save file with what the .NET reader lets pass (a null list, a null goal name, bytes after the end)
// is a player's progress like any other: the game starts on it, plays a level to the end, and saves a
// plain record that keeps everything else the file held.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "app/Autoplay.hpp"
#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataCodec.hpp"
#include "platform/Engine.hpp"
#include "platform/core/World.hpp"
#include "tests/game/data/DotNetStyleStream.hpp"
#include "tests/game/data/SaveTestSupport.hpp"
#include "tests/support/TempDir.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(LaxSaveFile, PlaysALevelAndSavesAPlainRecord) {
    for (const savetest::LaxStream& c : savetest::LaxStreams()) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        game::UserData stored = savetest::PlayedRecord();
        stored.level = 3;
        game::UserData want = stored;
        c.expect(want);
        const auto bytes = savetest::BuildStream(stored, c.shape);
        std::ofstream(game::SaveLoad::PathFor(dir.str()), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

        std::FILE* out = std::tmpfile();
        {
            platform::Engine engine(platform::EngineConfig{.headless = true, .dataDir = dir.str()});
            ASSERT_NE(engine.world().LoadSceneNow("Scenes/Start"), nullptr);
            app::Autoplay bot(engine, app::AutoplayOptions{.stopAfterLevel = true, .out = out});
            for (int f = 0; f < 200 * 60 && !bot.finished(); ++f) {
                engine.Step(kDt);
                bot.AfterStep();
            }
            ASSERT_TRUE(bot.finished()) << "the level was not completed";
        }
        std::fclose(out);

        const auto saved = game::SaveLoad::Load(dir.str());
        ASSERT_EQ(saved.status, game::LoadStatus::Ok) << saved.error;
        EXPECT_EQ(saved.data->level, want.level + 1);
        EXPECT_GE(saved.data->money, want.money);
        EXPECT_EQ(saved.data->unlockedTargetIDs, want.unlockedTargetIDs);
        EXPECT_EQ(saved.data->rewardClaimed, want.rewardClaimed);
        const auto file =
            game::UserDataCodec::Decode(savetest::ReadBytes(game::SaveLoad::PathFor(dir.str())));
        EXPECT_EQ(file.note, "") << "the saved file is a plain record";
    }
}

}  // namespace
