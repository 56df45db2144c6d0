// The save record's layout in the stream: the members of UserData in file order, the members of a
// generic list, and the fixed records every stream of ours carries, written once as bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/data/UserDataCodec.hpp"
#include "platform/codec/NrbfWriter.hpp"

namespace game::layout {

using platform::nrbf::BinaryType;
using platform::nrbf::MemberSpec;
using platform::nrbf::PrimitiveType;

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstListId = 3;  // the five lists take ids 3 to 7 in member order

constexpr MemberSpec Int(std::string_view name) {
    return {name, BinaryType::Primitive, PrimitiveType::Int32};
}
constexpr MemberSpec Flag(std::string_view name) {
    return {name, BinaryType::Primitive, PrimitiveType::Boolean};
}
constexpr MemberSpec IntList(std::string_view name) {
    return {name, BinaryType::SystemClass, PrimitiveType::None, UserDataCodec::kIntListType};
}
constexpr MemberSpec StringList(std::string_view name) {
    return {name, BinaryType::SystemClass, PrimitiveType::None, UserDataCodec::kStringListType};
}

// The members of UserData in declaration order, which is also their order in the file.
constexpr std::array<MemberSpec, 18> kRootMembers = {
    Int("level"),
    Int("money"),
    Int("gunID"),
    Int("targetID"),
    Int("highScore"),
    IntList("unlockedGunIDs"),
    IntList("unlockedTargetIDs"),
    Int("keys"),
    Flag("music"),
    Flag("sfx"),
    Flag("vibrate"),
    Flag("rated"),
    StringList("goalAchieved"),
    StringList("rewardClaimed"),
    IntList("targetDestroyByGunIDs"),
    Int("gemHit"),
    Int("dayPlayed"),
    MemberSpec{"lastOpenTime", BinaryType::Primitive, PrimitiveType::DateTime},
};

// The root's values in the stream, whatever they hold: eight Int32, four Booleans, five list
// references and the DateTime.
constexpr std::size_t kRootValuesSize = 8 * 4 + 4 * 1 + 5 * 5 + 8;

// A generic list as .NET lays it out: its backing array, the count in use, a change counter.
constexpr std::array<MemberSpec, 3> kIntListMembers = {
    MemberSpec{"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32}, Int("_size"), Int("_version")};
constexpr std::array<MemberSpec, 3> kStringListMembers = {MemberSpec{"_items", BinaryType::StringArray},
                                                          Int("_size"), Int("_version")};

// The records that are the same in every stream our writer makes, as the writer lays them out. The
// tails are what follows a class record's object id, so a reader can match them whatever the id.
struct FixedRecords {
    std::vector<std::uint8_t> prefix;        // header, library, root class record up to its first value
    std::vector<std::uint8_t> intList;       // first int list's class record (id 3) up to its values
    std::vector<std::uint8_t> stringList;    // first string list's class record (id 5) up to its values
    std::span<const std::uint8_t> rootTail;  // root class record after its id, before its library id
    std::span<const std::uint8_t> intListTail;
    std::span<const std::uint8_t> stringListTail;
};

const FixedRecords& Fixed();

}  // namespace game::layout
