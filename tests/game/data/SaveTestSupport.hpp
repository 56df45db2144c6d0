// Shared pieces of the save-file tests: sample records, a scratch directory, a log catcher and file
// helpers.
#pragma once

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/data/UserData.hpp"

namespace game {

// Readable failure messages for records (found by GoogleTest through the type's namespace).
inline void PrintTo(const UserData& d, std::ostream* os) {
    // Prints one list as name=[a,b], for integers and strings alike; an empty list gives name=[].
    auto list = [os](const char* name, const auto& items) {
        *os << ' ' << name << "=[";
        for (std::size_t i = 0; i < items.size(); ++i) *os << (i ? "," : "") << items[i];
        *os << ']';
    };
    *os << "{level=" << d.level << " money=" << d.money << " gunID=" << d.gunID << " targetID=" << d.targetID
        << " highScore=" << d.highScore;
    list("unlockedGunIDs", d.unlockedGunIDs);
    list("unlockedTargetIDs", d.unlockedTargetIDs);
    *os << " keys=" << d.keys << " music=" << d.music << " sfx=" << d.sfx << " vibrate=" << d.vibrate
        << " rated=" << d.rated;
    list("goalAchieved", d.goalAchieved);
    list("rewardClaimed", d.rewardClaimed);
    list("targetDestroyByGunIDs", d.targetDestroyByGunIDs);
    *os << " gemHit=" << d.gemHit << " dayPlayed=" << d.dayPlayed << " lastOpenTime=" << d.lastOpenTime.ticks
        << '/' << static_cast<int>(d.lastOpenTime.kind) << '}';
}

}  // namespace game

namespace savetest {

using game::UserData;
using platform::DateTime;
using platform::DateTimeKind;

// The time is fixed, so records built by separate calls are equal and tests can compare against a
// new one.
inline UserData FreshRecord() {
    return UserData::Fresh(DateTime::Local(2024, 3, 9, 18, 30, 5));
}

// A player some way into the game: bought weapons and skins, reached and claimed goals (one both).
inline UserData PlayedRecord() {
    UserData d = FreshRecord();
    d.level = 37;
    d.money = 1234;
    d.gunID = 4;
    d.targetID = 3;
    d.highScore = 51020;
    // Five items: the codec tests search for this count in the encoded bytes and change it to 6
    // and to -1.
    d.unlockedGunIDs = {1, 2, 3, 4, 5};
    d.unlockedTargetIDs = {1, 3, 4, 2};
    // Together with the flags this encodes as 2, 0, 0, 0, 1, 0, 1, 1 (keys, music, sfx, vibrate,
    // rated), a run the codec tests look for.
    d.keys = 2;
    d.sfx = false;
    d.rated = true;
    d.goalAchieved = {"Score_1000", "Level_10", "Gem_50", "Day_3", "Target_100", "Score_5000", "Level_25"};
    // All four also stand in goalAchieved, which gives the codec texts to write once and reference
    // later.
    d.rewardClaimed = {"Score_1000", "Level_10", "Gem_50", "Day_3"};
    d.targetDestroyByGunIDs = {0, 120, 88, 41, 230, 7, 0, 0, 0, 0};
    d.gemHit = 412;
    d.dayPlayed = 9;
    d.lastOpenTime = DateTime::Local(2024, 11, 2, 7, 45, 12);
    d.lastOpenTime.ticks += 1234567;  // sub-second part survives
    return d;
}

// Empties the three integer lists; the two string lists stay as Fresh leaves them.
inline UserData EmptyListsRecord() {
    UserData d = FreshRecord();
    d.unlockedGunIDs.clear();
    d.unlockedTargetIDs.clear();
    d.targetDestroyByGunIDs.clear();
    return d;
}

// Strings whose length prefixes take two and three bytes, and extreme integers.
inline UserData LongStringsRecord() {
    UserData d = FreshRecord();
    d.goalAchieved = {std::string(200, 'a'), std::string(20000, 'b'), ""};
    // The lengths sit on both sides of a boundary: 127 is the last that fits a one-byte prefix and
    // 128 the first that needs two. Above, 20,000 is past 16,383 and takes three.
    d.rewardClaimed = {std::string(127, 'c'), std::string(128, 'd')};
    d.money = INT32_MAX;
    d.highScore = INT32_MIN;
    d.unlockedGunIDs = {-1, INT32_MIN, INT32_MAX};
    return d;
}

inline UserData NonAsciiRecord() {
    UserData d = FreshRecord();
    // Sequences of two, three and four bytes, so a length counted in characters instead of bytes
    // would not survive the round trip.
    d.goalAchieved = {"Ziel_\xC3\xA9t\xC3\xA9", "\xE6\xBC\xA2\xE5\xAD\x97", "\xF0\x9F\x8E\xAF_bullseye"};
    d.rewardClaimed = {"\xE6\xBC\xA2\xE5\xAD\x97"};
    // Where clocks went back from 3:00 to 2:00 that night, 2:30 came twice. The record has to keep
    // the kind that marks this, not just the ticks.
    d.lastOpenTime = {DateTime::Local(2023, 10, 29, 2, 30, 0).ticks, DateTimeKind::LocalAmbiguous};
    return d;
}

// A directory of its own under the system temp dir, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rl-save-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's, so it needs a buffer of its own that it
        // may change.
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error code form keeps the destructor from throwing; a removal that fails is ignored.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the directory while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Routes spdlog's default logger into memory for the lifetime of the catcher.
class LogCatcher {
public:
    // Keeps the last 64 messages; older ones drop out. The previous logger is fetched before the
    // body replaces it, so the destructor can put it back.
    LogCatcher()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)),
          previous_(spdlog::default_logger()) {
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink_));
    }
    ~LogCatcher() { spdlog::set_default_logger(previous_); }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    // Lines of at least `level`, formatted "level: text".
    std::vector<std::string> Lines(spdlog::level::level_enum level) const {
        std::vector<std::string> out;
        for (const auto& msg : sink_->last_raw()) {
            // Levels rise with severity, so asking for warn returns errors too. The text is built
            // from pointer and size because the payload is a view that need not end in a null
            // byte.
            if (msg.level >= level)
                out.push_back(std::string(spdlog::level::to_string_view(msg.level).data()) + ": " +
                              std::string(msg.payload.data(), msg.payload.size()));
        }
        return out;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

// A file that is missing or cannot be opened reads as empty, so check Exists where the difference
// matters.
inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content, and the stream closes on return, so the next call sees all the
// bytes.
inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Follows links: a link whose target is gone counts as absent.
inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

}  // namespace savetest
