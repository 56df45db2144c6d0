// Turns a UserData into the bytes of the save file and back. The bytes are one MS-NRBF stream laid out
// as the .NET serializer writes a [Serializable] UserData with generic lists, so a .NET program reads
// our file and we read its. Decoding accepts only that record: a UserData root with exactly its
// members, lists of integers or strings, and nothing else in the stream. What the .NET reader lets
// pass is read too: bytes after the message end, a null list (empty) and null strings in a list
// (dropped); `note` says so.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/UserData.hpp"

namespace game {

enum class DecodeStatus : std::uint8_t {
    Ok,
    Damaged,  // not a well-formed stream, or values no writer produces
    Foreign,  // a well-formed stream that does not hold our record
};

struct DecodeResult {
    DecodeStatus status = DecodeStatus::Damaged;
    UserData data;
    std::string error;  // why, when not Ok
    std::string note;   // what an Ok read let pass that our writer never produces (null lists, ...)

    bool ok() const { return status == DecodeStatus::Ok; }
};

class UserDataCodec {
public:
    static constexpr std::string_view kClassName = "UserData";
    static constexpr std::string_view kLibraryName =
        "rangeline, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view kIntListType =
        "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    static constexpr std::string_view kStringListType =
        "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";

    // Replaces `out` with the stream. Strings that are not valid UTF-8 are written with U+FFFD in
    // place of their broken bytes; the result counts them so the caller can say so.
    static int Encode(const UserData& data, std::vector<std::uint8_t>& out);
    static std::vector<std::uint8_t> Encode(const UserData& data);

    // Reads the layout our writer and .NET make in one direct pass, and anything else through the
    // general object graph, which also says why it refuses.
    static DecodeResult Decode(std::span<const std::uint8_t> bytes);
    // The general reader alone; Decode must agree with it on every stream (the tests and the fuzzer
    // hold it to that).
    static DecodeResult DecodeByGraph(std::span<const std::uint8_t> bytes);
};

}  // namespace game
