// The writer thread on its own: records handed over in a burst end with the newest on disk, whatever
// the writer was doing when each came, and a writer that goes away first writes what it was handed.
#include "game/data/SaveWriter.hpp"

#include <gtest/gtest.h>

#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataCodec.hpp"
#include "tests/game/data/SaveTestSupport.hpp"

namespace {

using namespace savetest;

UserData AtLevel(int level) {
    UserData d = PlayedRecord();
    d.level = level;
    return d;
}

UserData OnDisk(const TempDir& dir) {
    const auto r = game::SaveLoad::Load(dir.path());
    EXPECT_EQ(r.status, game::LoadStatus::Ok) << r.error;
    return r.data.value_or(UserData{});
}

TEST(SaveWriter, TheNewestOfABurstIsWhatStays) {
    TempDir dir;
    game::SaveWriter writer(dir.path());
    ASSERT_TRUE(writer.HasFolder());
    for (int level = 1; level <= 200; ++level) writer.Submit(game::UserDataCodec::Encode(AtLevel(level)));
    writer.Drain();
    EXPECT_EQ(OnDisk(dir), AtLevel(200));
    EXPECT_EQ(writer.LastWrite(), game::SaveProblem::None);
}

TEST(SaveWriter, GoingAwayWritesWhatWasHandedOver) {
    TempDir dir;
    {
        game::SaveWriter writer(dir.path());
        writer.Submit(game::UserDataCodec::Encode(AtLevel(7)));
    }
    EXPECT_EQ(OnDisk(dir), AtLevel(7));
}

}  // namespace
