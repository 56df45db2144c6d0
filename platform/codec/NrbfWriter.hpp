// Appends MS-NRBF records to a byte buffer, each laid out as the .NET serializer lays it out. The
// caller chooses ids and record order, so it decides the shape of the whole stream.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/codec/DateTime.hpp"
#include "platform/codec/NrbfFormat.hpp"

namespace platform::nrbf {

// One member of a class record: its name, binary type and the type's additional information
// (a primitive code, or a class name and, for BinaryType::Class, the library that defines it).
struct MemberSpec {
    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None;
    std::string_view typeName = {};
    std::int32_t libraryId = 0;
};

class NrbfWriter {
public:
    explicit NrbfWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void Header(std::int32_t rootId, std::int32_t headerId = -1);
    void Library(std::int32_t id, std::string_view name);
    void ClassWithMembersAndTypes(std::int32_t id, std::string_view className,
                                  std::span<const MemberSpec> members, std::int32_t libraryId);
    void SystemClassWithMembersAndTypes(std::int32_t id, std::string_view className,
                                        std::span<const MemberSpec> members);
    void ClassWithId(std::int32_t id, std::int32_t metadataId);
    void MemberReference(std::int32_t id) {
        Record(RecordType::MemberReference);
        Int32(id);
    }
    void ObjectString(std::int32_t id, std::string_view utf8);
    void ObjectNull();
    // `count` empty slots of an array, as one record: a single null, or a run of up to 255 or more.
    void NullRun(std::int32_t count);
    void ArraySinglePrimitive(std::int32_t id, std::span<const std::int32_t> values);
    // Starts a string or object array; its `length` element records follow.
    void ArraySingleString(std::int32_t id, std::int32_t length);
    void ArraySingleObject(std::int32_t id, std::int32_t length);
    void MessageEnd();

    // Member values of primitive type, written bare after their class record.
    // Inline: a record is mostly these, and a call per four bytes was most of the writing time.
    void Int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        const std::size_t at = out_.size();
        out_.resize(at + 4);
        std::uint8_t* p = out_.data() + at;
        p[0] = static_cast<std::uint8_t>(u);
        p[1] = static_cast<std::uint8_t>(u >> 8);
        p[2] = static_cast<std::uint8_t>(u >> 16);
        p[3] = static_cast<std::uint8_t>(u >> 24);
    }
    void Boolean(bool v) { Byte(v ? 1 : 0); }
    void Time(const DateTime& t) { UInt64(t.ToRaw()); }

    // Raw pieces, for records built by hand (tests and seed files) or stored once and copied.
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Bytes(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    void UInt64(std::uint64_t v);
    void LengthPrefixed(std::string_view s);

private:
    void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void ClassInfo(std::int32_t id, std::string_view className, std::span<const MemberSpec> members);
    void MemberTypes(std::span<const MemberSpec> members);

    std::vector<std::uint8_t>& out_;
};

}  // namespace platform::nrbf
