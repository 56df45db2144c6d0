// Appends MS-NRBF records to a byte buffer, each laid out as the .NET serializer lays it out. The
// caller chooses ids and record order, so it decides the shape of the whole stream.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/codec/DateTime.hpp"
#include "platform/codec/NrbfFormat.hpp"
#include "platform/codec/NrbfPut.hpp"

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
    void MemberReference(std::int32_t id) { put::MemberReference(Extend(put::kMemberReferenceSize), id); }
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
    // Inline, and every record grows the buffer once and is filled through a pointer: a record is mostly
    // these, and a call and a size update per four bytes were most of the writing time.
    void Int32(std::int32_t v) { put::Int32(Extend(4), v); }
    void Boolean(bool v) { Byte(v ? 1 : 0); }
    void Time(const DateTime& t) { UInt64(t.ToRaw()); }

    // Raw pieces, for records built by hand (tests and seed files) or stored once and copied.
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Bytes(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    void UInt64(std::uint64_t v) { put::UInt64(Extend(8), v); }
    void LengthPrefixed(std::string_view s) { put::Prefixed(Extend(put::PrefixedSize(s)), s); }

private:
    void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    // Makes room for `n` more bytes at the end and returns where they start.
    std::uint8_t* Extend(std::size_t n) {
        const std::size_t at = out_.size();
        out_.resize(at + n);
        return out_.data() + at;
    }
    void ClassInfo(std::int32_t id, std::string_view className, std::span<const MemberSpec> members);
    void MemberTypes(std::span<const MemberSpec> members);

    std::vector<std::uint8_t>& out_;
};

}  // namespace platform::nrbf
