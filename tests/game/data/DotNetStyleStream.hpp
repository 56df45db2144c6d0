// Builds save streams the way a running .NET game leaves them, and damaged or foreign variants of
// them: lists with spare capacity (stale ints, null runs), strings shared by reference, sparse ids, any
// library name, and members dropped, added or retyped. Used by the tests and the fuzz seed maker.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/UserData.hpp"
#include "game/data/UserDataCodec.hpp"
#include "platform/codec/NrbfWriter.hpp"

namespace savetest {

struct StreamShape {
    std::int32_t spare = 0;     // extra slots after each list's items, as a grown list has
    std::int32_t staleInt = 0;  // what the spare int slots hold (old values, for .NET)
    bool shareStrings = true;   // an equal string written again is a reference to the first
    std::int32_t idStep = 1;    // gaps between object ids
    std::string rootClass = "UserData";
    std::string library = std::string(game::UserDataCodec::kLibraryName);
    int dropMember = -1;       // 0..17: that member is left out
    bool extraMember = false;  // an Int32 "extra" after the 18 members
    int int64Member = -1;      // 0..17: that integer member declared and written as Int64
    std::int32_t version = 5;  // every list's _version
    // What the .NET reader also accepts, though no writer of ours produces it:
    int nullList = -1;         // 0..4 (the lists in member order): written as a null member, no list object
    int nullGoalAt = -1;       // that goalAchieved item written as a null slot instead of its string
    std::size_t trailing = 0;  // bytes after the message end
    // Damage: the goal list's count and its array's length stated as this, the items as they are.
    std::int32_t claimedGoals = -1;
};

inline std::vector<std::uint8_t> BuildStream(const game::UserData& d, const StreamShape& shape = {}) {
    using namespace platform::nrbf;
    using game::UserDataCodec;
    std::vector<std::uint8_t> out;
    NrbfWriter w(out);
    std::int32_t next = 1;
    auto newId = [&] {
        const std::int32_t id = next;
        next += shape.idStep;
        return id;
    };
    const std::int32_t rootId = newId();
    const std::int32_t libId = newId();

    const MemberSpec i32{"", BinaryType::Primitive, PrimitiveType::Int32};
    const MemberSpec i64{"", BinaryType::Primitive, PrimitiveType::Int64};
    const MemberSpec flag{"", BinaryType::Primitive, PrimitiveType::Boolean};
    const MemberSpec ints{"", BinaryType::SystemClass, PrimitiveType::None, UserDataCodec::kIntListType};
    const MemberSpec strs{"", BinaryType::SystemClass, PrimitiveType::None, UserDataCodec::kStringListType};
    const MemberSpec time{"", BinaryType::Primitive, PrimitiveType::DateTime};
    const std::pair<const char*, MemberSpec> table[18] = {{"level", i32},
                                                          {"money", i32},
                                                          {"gunID", i32},
                                                          {"targetID", i32},
                                                          {"highScore", i32},
                                                          {"unlockedGunIDs", ints},
                                                          {"unlockedTargetIDs", ints},
                                                          {"keys", i32},
                                                          {"music", flag},
                                                          {"sfx", flag},
                                                          {"vibrate", flag},
                                                          {"rated", flag},
                                                          {"goalAchieved", strs},
                                                          {"rewardClaimed", strs},
                                                          {"targetDestroyByGunIDs", ints},
                                                          {"gemHit", i32},
                                                          {"dayPlayed", i32},
                                                          {"lastOpenTime", time}};
    std::vector<MemberSpec> members;
    std::vector<int> which;
    for (int i = 0; i < 18; ++i) {
        if (i == shape.dropMember) continue;
        MemberSpec m = i == shape.int64Member ? i64 : table[i].second;
        m.name = table[i].first;
        members.push_back(m);
        which.push_back(i);
    }
    if (shape.extraMember) {
        MemberSpec m = i32;
        m.name = "extra";
        members.push_back(m);
        which.push_back(18);
    }

    const std::vector<std::int32_t>* intLists[5] = {&d.unlockedGunIDs, &d.unlockedTargetIDs, nullptr, nullptr,
                                                    &d.targetDestroyByGunIDs};
    const std::vector<std::string>* strLists[5] = {nullptr, nullptr, &d.goalAchieved, &d.rewardClaimed,
                                                   nullptr};
    auto listSlot = [](int member) {
        return member == 5 ? 0 : member == 6 ? 1 : member == 12 ? 2 : member == 13 ? 3 : 4;
    };
    std::int32_t listIds[5] = {};
    for (int m : which) {
        if ((m == 5 || m == 6 || m == 12 || m == 13 || m == 14) && listSlot(m) != shape.nullList)
            listIds[listSlot(m)] = newId();
    }

    w.Header(rootId);
    w.Library(libId, shape.library);
    w.ClassWithMembersAndTypes(rootId, shape.rootClass, members, libId);
    for (int m : which) {
        const std::int32_t scalars[18] = {d.level, d.money, d.gunID, d.targetID, d.highScore, 0,
                                          0,       d.keys,  0,       0,          0,           0,
                                          0,       0,       0,       d.gemHit,   d.dayPlayed, 0};
        if (m == shape.int64Member) {
            w.UInt64(static_cast<std::uint64_t>(static_cast<std::int64_t>(scalars[m])));
        } else if (m == 8 || m == 9 || m == 10 || m == 11) {
            w.Boolean(m == 8 ? d.music : m == 9 ? d.sfx : m == 10 ? d.vibrate : d.rated);
        } else if (m == 17) {
            w.Time(d.lastOpenTime);
        } else if (m == 5 || m == 6 || m == 12 || m == 13 || m == 14) {
            if (listIds[listSlot(m)] == 0)
                w.ObjectNull();
            else
                w.MemberReference(listIds[listSlot(m)]);
        } else if (m == 18) {
            w.Int32(42);
        } else {
            w.Int32(scalars[m]);
        }
    }

    // Lists, then their arrays, as the serializer queues them.
    const MemberSpec intListMembers[3] = {{"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32},
                                          {"_size", BinaryType::Primitive, PrimitiveType::Int32},
                                          {"_version", BinaryType::Primitive, PrimitiveType::Int32}};
    const MemberSpec strListMembers[3] = {{"_items", BinaryType::StringArray},
                                          {"_size", BinaryType::Primitive, PrimitiveType::Int32},
                                          {"_version", BinaryType::Primitive, PrimitiveType::Int32}};
    std::int32_t intLayout = 0, strLayout = 0;
    std::vector<std::pair<int, std::int32_t>> arrays;
    for (int slot = 0; slot < 5; ++slot) {
        if (listIds[slot] == 0) continue;
        const bool isStr = strLists[slot] != nullptr;
        std::int32_t& layout = isStr ? strLayout : intLayout;
        if (layout == 0) {
            layout = listIds[slot];
            if (isStr)
                w.SystemClassWithMembersAndTypes(listIds[slot], UserDataCodec::kStringListType,
                                                 strListMembers);
            else
                w.SystemClassWithMembersAndTypes(listIds[slot], UserDataCodec::kIntListType, intListMembers);
        } else {
            w.ClassWithId(listIds[slot], layout);
        }
        const std::int32_t arrayId = newId();
        arrays.emplace_back(slot, arrayId);
        w.MemberReference(arrayId);
        const auto size = static_cast<std::int32_t>(isStr ? strLists[slot]->size() : intLists[slot]->size());
        w.Int32(slot == 2 && shape.claimedGoals >= 0 ? shape.claimedGoals : size);
        w.Int32(shape.version);
    }
    std::vector<std::pair<std::string, std::int32_t>> written;
    for (const auto& [slot, arrayId] : arrays) {
        if (strLists[slot] == nullptr) {
            std::vector<std::int32_t> items = *intLists[slot];
            items.resize(items.size() + static_cast<std::size_t>(shape.spare), shape.staleInt);
            w.ArraySinglePrimitive(arrayId, items);
            continue;
        }
        const auto& items = *strLists[slot];
        w.ArraySingleString(arrayId, slot == 2 && shape.claimedGoals >= 0
                                         ? shape.claimedGoals
                                         : static_cast<std::int32_t>(items.size()) + shape.spare);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string& s = items[i];
            if (slot == 2 && static_cast<int>(i) == shape.nullGoalAt) {
                w.ObjectNull();
                continue;
            }
            std::int32_t seen = 0;
            for (const auto& [text, id] : written) {
                if (shape.shareStrings && text == s) seen = id;
            }
            if (seen != 0) {
                w.MemberReference(seen);
            } else {
                const std::int32_t sid = newId();
                w.ObjectString(sid, s);
                written.emplace_back(s, sid);
            }
        }
        if (shape.spare > 0) w.NullRun(shape.spare);
    }
    w.MessageEnd();
    out.resize(out.size() + shape.trailing, 0x5a);
    return out;
}

// Streams the .NET reader accepts though our writer never makes them, each with the played record it
// reads as and a word of the note the codec leaves.
struct LaxStream {
    const char* name;
    StreamShape shape;
    void (*expect)(game::UserData&);  // how the played record reads back from it
    const char* noteHas;
};

inline std::vector<LaxStream> LaxStreams() {
    return {
        {"bytesAfterMessageEnd", {.trailing = 7}, [](game::UserData&) {}, "7 byte(s) after the message end"},
        {"nullGunList",
         {.nullList = 0},
         [](game::UserData& d) { d.unlockedGunIDs.clear(); },
         "unlockedGunIDs is null"},
        {"nullGoalList",
         {.nullList = 2},
         [](game::UserData& d) { d.goalAchieved.clear(); },
         "goalAchieved is null"},
        {"nullCounterList",
         {.nullList = 4},
         [](game::UserData& d) { d.targetDestroyByGunIDs.clear(); },
         "targetDestroyByGunIDs is null"},
        {"nullGoal",
         {.nullGoalAt = 0},
         [](game::UserData& d) { d.goalAchieved.erase(d.goalAchieved.begin()); },
         "1 null item(s) dropped"},
    };
}

}  // namespace savetest
