// The writer thread on its own: records handed over in a burst end with the newest on disk, whatever
// the writer was doing when each came, and a writer that goes away first writes what it was handed; a
// record's ticket tells when its write (or a newer one's) has ended.
#include "game/data/SaveWriter.hpp"

#include <gtest/gtest.h>

#include <chrono>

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

TEST(SaveWriter, ATicketFinishesWithItsWriteOrANewerOne) {
    using namespace std::chrono_literals;
    TempDir dir;
    game::SaveWriter writer(dir.path());
    writer.Hold();
    const std::uint64_t first = writer.Submit(game::UserDataCodec::Encode(AtLevel(3)));
    const std::uint64_t second = writer.Submit(game::UserDataCodec::Encode(AtLevel(4)));
    EXPECT_GT(second, first);
    EXPECT_EQ(writer.LastTicket(), second);
    EXPECT_FALSE(writer.WaitFor(first, 50ms)) << "a held writer finished a write";
    EXPECT_FALSE(writer.Finished(first));
    writer.Release();
    // The second replaced the first while it waited, so its write ends both.
    EXPECT_TRUE(writer.WaitFor(first, 10s));
    EXPECT_TRUE(writer.Finished(second));
    EXPECT_EQ(OnDisk(dir), AtLevel(4));
}

TEST(SaveWriter, AHeldWriterThatGoesAwayStillWrites) {
    TempDir dir;
    {
        game::SaveWriter writer(dir.path());
        writer.Hold();
        writer.Submit(game::UserDataCodec::Encode(AtLevel(9)));
    }
    EXPECT_EQ(OnDisk(dir), AtLevel(9));
}

}  // namespace
