// Bounded MS-NRBF reader: turns the bytes of one serialized stream into an NrbfGraph, or says at
// which byte and why it refused them. Every length and count is checked against the bytes left
// before anything is allocated; nesting depth and object count are capped (NrbfFormat.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/codec/NrbfGraph.hpp"

namespace platform::nrbf {

struct NrbfError {
    std::size_t offset = 0;
    std::string message;
};

// Reads the record kinds a serialized class with generic lists holds: header, libraries, classes with
// members and types, class with id, strings, member references, nulls and null runs, single-dimension
// primitive, string and object arrays, message end. Anything else, dangling references, duplicate ids
// and strings that are not UTF-8 make Parse return false. Bytes after the message end are left unread,
// as the .NET reader leaves them; the graph counts them.
class NrbfReader {
public:
    // The graph's views point into `bytes`, which must outlive it.
    static bool Parse(std::span<const std::uint8_t> bytes, NrbfGraph& graph, NrbfError& error);

private:
    NrbfReader(std::span<const std::uint8_t> bytes, NrbfGraph& graph, NrbfError& error)
        : bytes_(bytes), graph_(graph), error_(error) {}

    bool Run();
    bool Fail(std::string message);
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    bool ReadByte(std::uint8_t& out);
    bool ReadInt32(std::int32_t& out);
    bool ReadCount(std::int32_t& out, const char* what);
    bool ReadBytes(std::size_t n, std::string_view& out);
    bool ReadLengthPrefixed(std::string_view& out);
    bool ReadPrimitive(std::uint8_t code, NrbfValue& out);
    bool ReadPrimitiveCode(std::uint8_t& out);

    bool ReadHeader();
    bool ReadLibrary();
    bool ReadRecord(std::uint8_t type, int depth, std::int32_t& id);
    bool ReadValue(int depth, bool inArray, NrbfValue& out);
    bool ReadClassLayout(bool system, std::uint32_t& classIndex, std::int32_t& id);
    bool ReadMemberTypes(NrbfClass& layout);
    bool ReadClassWithId(std::uint32_t& classIndex, std::int32_t& id);
    bool ReadMemberValues(NrbfObject& object, int depth);
    bool ReadString(std::int32_t& id);
    bool ReadPrimitiveArray(std::int32_t& id);
    bool ReadSlotArray(ObjectKind kind, int depth, std::int32_t& id);
    bool AddObject(NrbfObject&& object);
    bool Finish();

    std::span<const std::uint8_t> bytes_;
    NrbfGraph& graph_;
    NrbfError& error_;
    std::size_t pos_ = 0;
};

}  // namespace platform::nrbf
